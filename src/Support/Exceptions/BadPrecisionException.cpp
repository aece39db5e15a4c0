// The key function of BadPrecisionException.
#include "Support/Exceptions/BadPrecisionException.h"

namespace Ovrin
{
namespace Support
{
BadPrecisionException::~BadPrecisionException() = default;
} // namespace Support
} // namespace Ovrin
