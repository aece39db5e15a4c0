// KelmBrowserSamlCredentialsProvider: the "BrowserSAML" plug-in: sign-in at any SAML identity provider in the
// user's browser, whose SAML response the identity provider posts to the local redirect listener.
#pragma once

#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// The identity provider must post to http://127.0.0.1 (or localhost) on "listen_port", path "/zelvane/".
class KelmBrowserSamlCredentialsProvider : public KelmSamlPluginCredentialsProvider
{
public:
    /// The SAML base's construction, then the plug-in base's argument map.
    KelmBrowserSamlCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                       const std::map<std::string, std::string>& in_arguments);
    ~KelmBrowserSamlCredentialsProvider() override;

    /// Requires "login_url" ("Authentication failed, please verify that LOGIN_URL is provided.") and checks it is an
    /// https URL; stores "120" as "idp_response_timeout" and "7890" as "listen_port" when absent.
    void ValidateArgumentsMap() override;

    /// The plug-in base's entries, nothing added.
    void InitArgumentsMap() override;

    /// RequestSamlAssertion.
    std::string GetSamlAssertion() override;

    /// Listens on "listen_port", opens the browser at "login_url" unchanged and waits for the post: its
    /// SAMLResponse field URL-decoded ("+" a blank) with its CR LF pairs erased, "" when the post had none. No
    /// connection within "idp_response_timeout" seconds raises "Connection timeout. Please verify the connection
    /// settings."; a port that cannot be listened on "Server couldn't start listening."; whatever fails while the
    /// listener runs is raised once it has ended.
    std::string RequestSamlAssertion();

    /// Removes every CR LF pair, also a pair that a removal brings together ("\r\r\n\n" becomes ""); a lone CR or
    /// LF stays. Linear in the text.
    static void EraseLineFeeds(std::string& io_text);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
