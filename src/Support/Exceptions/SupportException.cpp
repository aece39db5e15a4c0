// The key function of SupportException.
#include "Support/Exceptions/SupportException.h"

namespace Ovrin
{
namespace Support
{
SupportException::~SupportException() = default;
} // namespace Support
} // namespace Ovrin
