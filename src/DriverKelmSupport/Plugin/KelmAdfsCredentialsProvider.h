// KelmAdfsCredentialsProvider: the "ADFS" plug-in: the IdP-initiated sign-on form of an AD FS server, filled with
// the user's name and password.
#pragma once

#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// Validation is the SAML base's ("idp_host" required, "idp_port" 443 when absent, the host check).
class KelmAdfsCredentialsProvider : public KelmSamlPluginCredentialsProvider
{
public:
    /// The SAML base's construction, then this class's argument map.
    KelmAdfsCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                const std::map<std::string, std::string>& in_arguments);
    ~KelmAdfsCredentialsProvider() override;

    /// The plug-in base's entries, then "loginToRp": the configured relying party, else one already in the map,
    /// else "urn:norvia:webservices", percent-encoded in every case.
    void InitArgumentsMap() override;

    /// The form sign-in when "user" and "password" are both non-empty, otherwise the integrated sign-in's refusal.
    std::string GetSamlAssertion() override;

    /// Always raises "ADFS Integrated Authentication is only supported on Windows. Please use Form Based ADFS
    /// Authentication.": no request is sent.
    std::string WindowsIntegratedAuthentication();

    /// GETs the sign-on page, posts its form back with the user and password on the same client (its cookies go
    /// along) to the page's action when it begins with "/" (same host and port), else to the sign-on URL, and
    /// returns the SAMLResponse value of the answer as written. Raises "Connection to the AD FS server failed. ..."
    /// or "Authentication failed on the AD FS server. ..." with the status, the URL check's error, or "SAML
    /// assertion not found.".
    std::string FormBasedAuthentication();
};
} // namespace DriverKelmSupport
} // namespace Ovrin
