// InvalidTypeConversionException: an unsupported type conversion.
#pragma once

#include "Support/Exceptions/SupportException.h"

namespace Ovrin
{
namespace Support
{
class InvalidTypeConversionException : public SupportException
{
public:
    using SupportException::SupportException;
    ~InvalidTypeConversionException() override;
};
} // namespace Support
} // namespace Ovrin
