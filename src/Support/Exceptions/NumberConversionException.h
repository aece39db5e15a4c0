// NumberConversionException: a failed conversion between numbers and text.
#pragma once

#include "Support/Exceptions/ProductException.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class NumberConversionException : public ProductException
{
public:
    explicit NumberConversionException(const ovrin_wstring& in_msgKey);
    explicit NumberConversionException(const LocalizableDiagnostic& in_diagnostic);
    ~NumberConversionException() override;
};
} // namespace Support
} // namespace Ovrin
