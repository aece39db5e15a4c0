// The key function of BadTypeMetadataException.
#include "Support/Exceptions/BadTypeMetadataException.h"

namespace Ovrin
{
namespace Support
{
BadTypeMetadataException::~BadTypeMetadataException() = default;
} // namespace Support
} // namespace Ovrin
