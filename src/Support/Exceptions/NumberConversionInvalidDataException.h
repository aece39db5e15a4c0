// NumberConversionInvalidDataException: text that is not a number.
#pragma once

#include "Support/Exceptions/NumberConversionException.h"

namespace Ovrin
{
namespace Support
{
class NumberConversionInvalidDataException : public NumberConversionException
{
public:
    using NumberConversionException::NumberConversionException;
    ~NumberConversionInvalidDataException() override;
};
} // namespace Support
} // namespace Ovrin
