// NumberConversionInvalidDataException: text that is not a number.
#pragma once

#include "Support/Exceptions/NumberConversionException.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class NumberConversionInvalidDataException : public NumberConversionException
{
public:
    explicit NumberConversionInvalidDataException(const ovrin_wstring& in_msgKey);
    explicit NumberConversionInvalidDataException(const LocalizableDiagnostic& in_diagnostic);
    ~NumberConversionInvalidDataException() override;
};
} // namespace Support
} // namespace Ovrin
