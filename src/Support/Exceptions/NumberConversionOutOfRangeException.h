// NumberConversionOutOfRangeException: a number outside the target range.
#pragma once

#include "Support/Exceptions/NumberConversionException.h"

namespace Ovrin
{
namespace Support
{
class NumberConversionOutOfRangeException : public NumberConversionException
{
public:
    using NumberConversionException::NumberConversionException;
    ~NumberConversionOutOfRangeException() override;
};
} // namespace Support
} // namespace Ovrin
