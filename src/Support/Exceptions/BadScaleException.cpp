// The key function of BadScaleException.
#include "Support/Exceptions/BadScaleException.h"

namespace Ovrin
{
namespace Support
{
BadScaleException::~BadScaleException() = default;
} // namespace Support
} // namespace Ovrin
