// ISecurityContext: the key function of the interface.
#include "Support/Security/ISecurityContext.h"

namespace Ovrin
{
namespace Support
{
ISecurityContext::~ISecurityContext() = default;
} // namespace Support
} // namespace Ovrin
