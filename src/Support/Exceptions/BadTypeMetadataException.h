// BadTypeMetadataException: bad type metadata.
#pragma once

#include "Support/Exceptions/SupportException.h"

namespace Ovrin
{
namespace Support
{
class BadTypeMetadataException : public SupportException
{
public:
    using SupportException::SupportException;
    ~BadTypeMetadataException() override;
};
} // namespace Support
} // namespace Ovrin
