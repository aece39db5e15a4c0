// BadScaleException: a bad scale of type metadata.
#pragma once

#include "Support/Exceptions/BadTypeMetadataException.h"

namespace Ovrin
{
namespace Support
{
class BadScaleException : public BadTypeMetadataException
{
public:
    using BadTypeMetadataException::BadTypeMetadataException;
    ~BadScaleException() override;
};
} // namespace Support
} // namespace Ovrin
