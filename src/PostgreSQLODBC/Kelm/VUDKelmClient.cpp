// VUDKelmClient: the TLS requirement of the cloud-identity login.
#include "PostgreSQLODBC/Kelm/VUDKelmClient.h"

#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Utils/VUDUtils.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
void VUDKelmClient::RequireVerifiedTls(const VUDSettings& in_settings)
{
    // "require" encrypts without checking who answers: temporary credentials and tokens could reach anyone.
    if ("verify-ca" == in_settings.m_sslMode || "verify-full" == in_settings.m_sslMode)
        return;
    VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDKelmRequiresVerifiedTls, in_settings.m_sslMode.c_str());
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
