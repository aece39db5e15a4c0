// StartupInitException: a failure during SDK start-up.
#pragma once

#include "Support/Exceptions/ProductException.h"

namespace Ovrin
{
namespace Support
{
class StartupInitException : public ProductException
{
public:
    using ProductException::ProductException;
    ~StartupInitException() override;
};
} // namespace Support
} // namespace Ovrin
