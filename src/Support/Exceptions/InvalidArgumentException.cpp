// The key function of InvalidArgumentException.
#include "Support/Exceptions/InvalidArgumentException.h"

namespace Ovrin
{
namespace Support
{
InvalidArgumentException::~InvalidArgumentException() = default;
} // namespace Support
} // namespace Ovrin
