// KelmAzureCredentialsProvider: the "AzureAD" plug-in: the password grant at the tenant's token endpoint of the
// Azure AD sign-in host, asking for a SAML token.
#pragma once

#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// The sign-in host is the product's fixed one (kiv-endpoints/EndpointSettings.def): no setting sends the user's
/// password anywhere else.
class KelmAzureCredentialsProvider : public KelmSamlPluginCredentialsProvider
{
public:
    /// The SAML base's construction, then the plug-in base's argument map.
    KelmAzureCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                 const std::map<std::string, std::string>& in_arguments);
    ~KelmAzureCredentialsProvider() override;

    /// Requires "idp_tenant", "user", "password", "client_secret" and "client_id", in this order, each with its
    /// "Authentication failed, please verify that ... is provided." text; stores no default.
    void ValidateArgumentsMap() override;

    /// The plug-in base's entries, nothing added.
    void InitArgumentsMap() override;

    /// AzureOauthBasedAuthentication.
    std::string GetSamlAssertion() override;

    /// One POST of the password grant; a status other than 200 raises the service's error and description (CR LF
    /// as blanks) when the answer names them, else "Authentication failed on the Azure server. ...", followed by
    /// the status; a 200 that is not JSON raises "Failed to retrieve Azure json response. Please verify the
    /// connection settings.". The access token (empty when absent) becomes a SAML response (KelmAzureSaml).
    std::string AzureOauthBasedAuthentication();
};
} // namespace DriverKelmSupport
} // namespace Ovrin
