// Constructors of BadTypeMetadataException.
#include "Support/Exceptions/BadTypeMetadataException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
BadTypeMetadataException::BadTypeMetadataException(const SupportError& in_error) : SupportException(in_error)
{
}

BadTypeMetadataException::BadTypeMetadataException(const SupportError& in_error, std::vector<LocalizableString> in_params) : SupportException(in_error, std::move(in_params))
{
}

BadTypeMetadataException::~BadTypeMetadataException() = default;
} // namespace Support
} // namespace Ovrin
