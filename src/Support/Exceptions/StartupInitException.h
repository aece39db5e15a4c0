// StartupInitException: a failure during SDK start-up.
#pragma once

#include "Support/Exceptions/ProductException.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class StartupInitException : public ProductException
{
public:
    explicit StartupInitException(const ovrin_wstring& in_msgKey);
    ~StartupInitException() override;
};
} // namespace Support
} // namespace Ovrin
