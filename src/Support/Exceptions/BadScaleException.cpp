// Constructors of BadScaleException.
#include "Support/Exceptions/BadScaleException.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
BadScaleException::BadScaleException(const SupportError& in_error) : BadTypeMetadataException(in_error)
{
}

BadScaleException::~BadScaleException() = default;
} // namespace Support
} // namespace Ovrin
