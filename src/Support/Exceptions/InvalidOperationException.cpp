// The key function of InvalidOperationException.
#include "Support/Exceptions/InvalidOperationException.h"

namespace Ovrin
{
namespace Support
{
InvalidOperationException::~InvalidOperationException() = default;
} // namespace Support
} // namespace Ovrin
