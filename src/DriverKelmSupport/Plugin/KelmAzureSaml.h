// KelmAzureSaml: what both Azure AD plug-ins make of the SAML token Azure AD answers with: the SAML response that
// the SAML base reads.
#pragma once

#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// All static; no state.
class KelmAzureSaml
{
public:
    /// The token read as base64url ("-" and "_", an HTML-escaped "&#x3d;" for "=", padding optional), decoded with
    /// the standard alphabet and wrapped unchanged into a samlp:Response of success status; returned as standard
    /// Base64 with padding and no line breaks. Never fails: text that is not Base64 decodes to what the SDK's
    /// decoder makes of it, and the SAML base then refuses the document.
    static std::string ResponseFromAccessToken(const std::string& in_token);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
