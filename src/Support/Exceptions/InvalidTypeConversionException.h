// InvalidTypeConversionException: an unsupported type conversion.
#pragma once

#include "Support/Exceptions/SupportException.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class InvalidTypeConversionException : public SupportException
{
public:
    InvalidTypeConversionException(const SupportError& in_error, std::vector<LocalizableString> in_params);
    ~InvalidTypeConversionException() override;
};
} // namespace Support
} // namespace Ovrin
