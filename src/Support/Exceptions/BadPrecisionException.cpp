// Constructors of BadPrecisionException.
#include "Support/Exceptions/BadPrecisionException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
BadPrecisionException::BadPrecisionException(const SupportError& in_error) : BadTypeMetadataException(in_error)
{
}

BadPrecisionException::BadPrecisionException(const SupportError& in_error, std::vector<LocalizableString> in_params) : BadTypeMetadataException(in_error, std::move(in_params))
{
}

BadPrecisionException::~BadPrecisionException() = default;
} // namespace Support
} // namespace Ovrin
