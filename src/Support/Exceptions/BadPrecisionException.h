// BadPrecisionException: a bad precision of type metadata.
#pragma once

#include "Support/Exceptions/BadTypeMetadataException.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class BadPrecisionException : public BadTypeMetadataException
{
public:
    explicit BadPrecisionException(const SupportError& in_error);
    BadPrecisionException(const SupportError& in_error, std::vector<LocalizableString> in_params);
    ~BadPrecisionException() override;
};
} // namespace Support
} // namespace Ovrin
