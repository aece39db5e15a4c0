// NumberConversionOutOfRangeException: a number outside the target range.
#pragma once

#include "Support/Exceptions/NumberConversionException.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class NumberConversionOutOfRangeException : public NumberConversionException
{
public:
    explicit NumberConversionOutOfRangeException(const LocalizableDiagnostic& in_diagnostic);
    ~NumberConversionOutOfRangeException() override;
};
} // namespace Support
} // namespace Ovrin
