// BadTypeMetadataException: bad type metadata.
#pragma once

#include "Support/Exceptions/SupportException.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class BadTypeMetadataException : public SupportException
{
public:
    explicit BadTypeMetadataException(const SupportError& in_error);
    BadTypeMetadataException(const SupportError& in_error, std::vector<LocalizableString> in_params);
    ~BadTypeMetadataException() override;
};
} // namespace Support
} // namespace Ovrin
