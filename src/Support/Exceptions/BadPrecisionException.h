// BadPrecisionException: a bad precision of type metadata.
#pragma once

#include "Support/Exceptions/BadTypeMetadataException.h"

namespace Ovrin
{
namespace Support
{
class BadPrecisionException : public BadTypeMetadataException
{
public:
    using BadTypeMetadataException::BadTypeMetadataException;
    ~BadPrecisionException() override;
};
} // namespace Support
} // namespace Ovrin
