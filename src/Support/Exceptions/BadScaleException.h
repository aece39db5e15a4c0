// BadScaleException: a bad scale of type metadata.
#pragma once

#include "Support/Exceptions/BadTypeMetadataException.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class BadScaleException : public BadTypeMetadataException
{
public:
    explicit BadScaleException(const SupportError& in_error);
    ~BadScaleException() override;
};
} // namespace Support
} // namespace Ovrin
