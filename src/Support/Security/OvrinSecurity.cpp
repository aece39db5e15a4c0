// OvrinSecurity: the binding's owner and the maker of credential factories.
#include "Support/Security/OvrinSecurity.h"

#include "Support/Security/OvrinCredentialFactory.h"

namespace Ovrin
{
namespace Support
{
OvrinSecurity::OvrinSecurity() = default;

OvrinSecurity::~OvrinSecurity()
{
    m_binding.Unload();
}

AutoPtr<ICredentialFactory> OvrinSecurity::CreateCredentialFactory(ILogger* in_log)
{
    return AutoPtr<ICredentialFactory>(new OvrinCredentialFactory(in_log, &m_binding));
}
} // namespace Support
} // namespace Ovrin
