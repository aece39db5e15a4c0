// ICredentialFactory: the key function of the interface.
#include "Support/Security/ICredentialFactory.h"

namespace Ovrin
{
namespace Support
{
ICredentialFactory::~ICredentialFactory() = default;
} // namespace Support
} // namespace Ovrin
