// The key function of StartupInitException.
#include "Support/Exceptions/StartupInitException.h"

namespace Ovrin
{
namespace Support
{
StartupInitException::~StartupInitException() = default;
} // namespace Support
} // namespace Ovrin
