// KelmPluginCredentialsProvider: the base of every identity-provider plug-in: the argument map, the HTTP client
// recipe, the HTML form and SAML attribute readers, the random state, the browser and the local redirect listener.
#pragma once

#include "DriverKelmSupport/Core/KelmCredentialsProvider.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kiv
{
namespace Utils
{
namespace Json
{
class JsonValue;
}
namespace Xml
{
class XmlNode;
}
} // namespace Utils
} // namespace Kiv

namespace Ovrin
{
namespace DriverKelmSupport
{
class KelmHttpClient;
class WEBServer;
struct HttpClientConfig;

/// Abstract: each plug-in logs in from GetKIVCredentials and checks its own arguments. Each concrete plug-in's
/// constructor calls InitArgumentsMap itself, so that its own override runs. Lookups of absent keys give empty texts;
/// the flows read the map with operator[], so such a key is afterwards present and empty, and only validation tests
/// presence. Every failure is the layer's connection error (KelmUtils::ThrowConnectionExceptionWithInfo).
class KelmPluginCredentialsProvider : public KelmCredentialsProvider
{
public:
    /// The argument map starts as a copy of in_arguments; the groups filter is empty. in_log may be null.
    KelmPluginCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                  const std::map<std::string, std::string>& in_arguments);
    ~KelmPluginCredentialsProvider() override;

    Kiv::Auth::KIVCredentials GetKIVCredentials() override = 0;

    /// Caches the credentials, then copies into the cached record the map's "dbuser" and "dbgroups" when present
    /// (even empty) and raises the two flags whose entries read true; a false entry never clears a flag.
    void SaveSettings(const Kiv::Auth::KIVCredentials& in_credentials) override;

    /// Raises when a required argument is missing.
    virtual void ValidateArgumentsMap() = 0;

    /// map[key] = in_value when it is not empty, else the present non-empty value stays, else in_defaultValue; then,
    /// with in_urlEncode, the entry percent-encoded (whichever value it holds).
    virtual void SetArgumentKeyValuePair(const std::string& in_key, const std::string& in_value,
                                         const std::string& in_defaultValue, bool in_urlEncode);

    /// Appends, in document order, the texts of the child elements of every element named in_tagName (its prefix
    /// dropped with in_ignoreNamespace) whose attribute in_attributeName equals in_attributeValue, walking from
    /// in_node through its descendants and following siblings. A matching element without any child node ends the
    /// walk of its own following siblings. Iterative: any width or depth of document is walked on a small stack.
    virtual void GetXmlAttributeValues(const Kiv::Utils::Xml::XmlNode& in_node, const std::string& in_tagName,
                                       const std::string& in_attributeName, const std::string& in_attributeValue,
                                       std::vector<std::string>& io_values, bool in_ignoreNamespace);

    /// The text after "<input" up to the next ">" (a trailing "/" included) of each input tag, in page order;
    /// lower-case "<input" only.
    virtual std::vector<std::string> GetInputTagsFromHtml(const std::string& in_page);

    /// Form field name (as the page spells it) to value: the first tag of a name wins whatever its letter case; a
    /// name holding "username" or "password" (lower-cased) gets the argument "user" or "password" (inserted empty
    /// when absent); another field is kept only with a non-empty value.
    virtual std::map<std::string, std::string> GetNameValuePairFromInputTag(const std::vector<std::string>& in_tags);

    /// The decoded action of the first form whose "<form" and action="..." stand on one line; "" when none.
    virtual std::string GetFormActionFromHtml(const std::string& in_page);

    /// Decodes &amp; &apos; &quot; &lt; &gt; in one pass; every other "&" stays.
    virtual std::string EscapeHtmlEntity(const std::string& in_text);

    /// The decoded double-quoted value of the first attribute whose name ends with in_key, with blanks allowed
    /// around "="; "" when none. The key is matched as written (the callers pass plain words).
    virtual std::string GetValueByKeyFromInput(const std::string& in_tag, const std::string& in_key);

    /// The string member in_key of a JSON object; "" when absent, null or not a string.
    virtual std::string GetValueByKeyFromJson(const Kiv::Utils::Json::JsonValue& in_json, const std::string& in_key);

    /// A new libcurl client of the configuration (logged without the proxy password); its errors pass through.
    virtual std::shared_ptr<KelmHttpClient> GetHttpClient(const HttpClientConfig& in_config);

    /// Writes the entries of Plugin/KelmPluginArguments.def and copies the groups filter.
    virtual void InitArgumentsMap();

    /// 32 characters drawn uniformly from "0123456789abcdefghijklmnopqrstuvwxyz" with the system's random source.
    virtual std::string GenerateState();

    /// Checks the URL (ValidateURL), logs it at info level for opening by hand, and hands it to the user's browser
    /// ($BROWSER, else xdg-open) without waiting for it; raises "Couldn't open a URI or some error occurred." when
    /// it cannot be started.
    virtual void LaunchBrowser(const std::string& in_url);

    /// True once the listener listens, checked every 100 ms for 10 seconds; then raises "Server couldn't start
    /// listening.".
    virtual bool WaitForServer(WEBServer& io_server);

    /// Returns when the host is empty or a letter or digit followed by letters, digits, "." and "-"; otherwise raises
    /// "IDP_HOST contains invalid character(s)".
    void ValidateHost(const std::string& in_host);

protected:
    /// The options every plug-in gives its HTTP client: certificate checks unless "ssl_insecure" reads true, the CA
    /// file, the token-service time-out, and the HTTPS proxy when it is on for identity providers too.
    HttpClientConfig MakeHttpClientConfig();

    /// One browser sign-in: starts the listener, waits until it listens, opens the browser at the URL made from the
    /// bound port, and joins; raises "Connection timeout. Please verify the connection settings." when no browser
    /// connected. Whatever fails once the thread runs is raised only after the thread is joined.
    void SignInThroughBrowser(WEBServer& io_server, const std::function<std::string(int)>& in_makeUrl);

    /// One browser sign-in for an authorization code: the listener on a port the system chooses (written into
    /// "listen_port"), the browser opened at the URL made from that port and a fresh state, "idp_response_timeout"
    /// seconds of waiting; the code of a post whose state is this sign-in's, else "". Raises as SignInThroughBrowser.
    std::string RequestCodeThroughBrowser(
        const std::function<std::string(const std::string& in_port, const std::string& in_state)>& in_makeUrl);

    std::map<std::string, std::string> m_argsMap;
    std::string m_dbGroupsFilter;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
