// ICredentials: the key functions of the interfaces.
#include "Support/Security/ICredentials.h"

namespace Ovrin
{
namespace Support
{
ICredentials::PrivilegedAction::~PrivilegedAction() = default;

ICredentials::~ICredentials() = default;
} // namespace Support
} // namespace Ovrin
