// KelmPluginCredentialsProvider: the argument map, the cached login results, the HTTP client recipe, the SAML
// attribute walk, the random state, the host check and the browser sign-in with its listener.
#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmCurlHttpClient.h"
#include "DriverKelmSupport/Http/WEBServer.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "DriverKelmSupport/Plugin/KelmBrowserLauncher.h"
#include "kiv-sdk-core/utils/CallDeadline.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <type_traits>

namespace Ovrin
{
namespace DriverKelmSupport
{
using Support::ovrin_wstring;

namespace
{
// Supplies the steps that identity-provider plug-ins share, built around one string map,
// m_argsMap. Settings flow from m_config into the map, the sign-in steps read it and write to it,
// and SaveSettings lays four of its entries over the cached login record. A browser sign-in draws
// a state, starts a listener on its own thread, opens the browser at a URL made from the bound
// port, and reads the result only after that thread is joined. Failures found here are raised
// through KelmUtils::ThrowConnectionError.
constexpr char PLUGIN_LOG_CLASS[] = "KelmPluginCredentialsProvider";
constexpr char STATE_ALPHABET[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// sizeof counts the terminating NUL as well, so one is taken off: 37 - 1 = 36 characters.
constexpr std::size_t STATE_ALPHABET_SIZE = sizeof(STATE_ALPHABET) - 1;
constexpr std::size_t STATE_LENGTH = 32;
// Random bytes at or above this are drawn again: below it every character is equally likely.
constexpr unsigned STATE_BYTE_LIMIT = 256 / STATE_ALPHABET_SIZE * STATE_ALPHABET_SIZE;
constexpr auto LISTENER_WAIT = std::chrono::seconds(10);
// With the 10-second limit this allows roughly 100 checks before the wait gives up.
constexpr auto LISTENER_CHECK_INTERVAL = std::chrono::milliseconds(100);
// A letter or digit, then letters, digits, dots and hyphens (one backslash: a literal dot).
// The language of a host: "^([a-zA-Z0-9])[a-zA-Z0-9\\.-]*", its first match as long as the host.
constexpr char INVALID_HOST[] = "IDP_HOST contains invalid character(s)";
constexpr char LISTENER_NOT_STARTED[] = "Server couldn't start listening.";
constexpr char BROWSER_TIMEOUT[] = "Connection timeout. Please verify the connection settings.";
constexpr char NO_RANDOM_STATE[] = "Couldn't draw a random state: ";
constexpr char ANY_PORT[] = "0"; // the listener of a code sign-in: the system chooses a free port

// The writers of the argument kinds of Plugin/KelmPluginArguments.def; each takes exactly its getter's type.
template <typename Value> void WriteTEXT(std::map<std::string, std::string>& io_map, const char* in_key, Value in_value)
{
    // Value is deduced from a by-value parameter, so a getter returning a const reference to
    // std::string passes too, while another text type stops the build.
    static_assert(std::is_same_v<Value, std::string>, "a TEXT row reads a text");
    // An empty setting writes nothing, so an entry the caller passed in under the same key
    // survives.
    if (!in_value.empty())
        io_map[in_key] = in_value;
}

template <typename Value>
void WriteNUMBER(std::map<std::string, std::string>& io_map, const char* in_key, Value in_value)
{
    // std::to_string would accept a bool or a wider integer without complaint; the check keeps
    // such a getter out of a NUMBER row.
    static_assert(std::is_same_v<Value, std::uint16_t>, "a NUMBER row reads a 16-bit number");
    // Zero counts as "not set" and leaves the map alone; 8080 is stored as "8080".
    if (0 != in_value)
        io_map[in_key] = std::to_string(in_value);
}

template <typename Value> void WriteFLAG(std::map<std::string, std::string>& io_map, const char* in_key, Value in_value)
{
    static_assert(std::is_same_v<Value, bool>, "a FLAG row reads a flag");
    // False leaves the map untouched, so it does not undo a "1" that is already there.
    if (in_value)
        io_map[in_key] = "1";
}

// Each row of the list expands to "+1", so the sum is the row count. The list is included again
// further down under another definition of the same macro, so it has to undefine the macro at its
// end.
constexpr std::size_t ARGUMENT_ROWS = 0
#define KELM_PLUGIN_ARGUMENT(KEY, GETTER, KIND) +1
#include "DriverKelmSupport/Plugin/KelmPluginArguments.def"
    ;
// Adding or removing a row stops the build until this number is changed with it.
static_assert(21 == ARGUMENT_ROWS, "the plug-in base writes 21 entries");

// Gives the log text of a redirect policy; a value other than DEFAULT or ALWAYS reads as "NEVER".
const char* PolicyName(FollowRedirects in_policy)
{
    switch (in_policy)
    {
    case FollowRedirects::DEFAULT:
        return "DEFAULT";
    case FollowRedirects::ALWAYS:
        return "ALWAYS";
    default:
        return "NEVER";
    }
}

/// Joins the listener thread when it leaves scope, so that an error raised meanwhile surfaces only afterwards and no
/// joinable thread is ever destroyed.
class ListenerJoin
{
public:
    // Keeps a reference only, so the server must outlive the guard; create the guard after the
    // thread has been launched.
    explicit ListenerJoin(WEBServer& io_server) : m_server(io_server) {}
    ~ListenerJoin() { m_server.Join(); }
    // A copy would call Join a second time for the same thread.
    ListenerJoin(const ListenerJoin&) = delete;
    ListenerJoin& operator=(const ListenerJoin&) = delete;

private:
    WEBServer& m_server;
};
} // namespace

// Settings are not written here: during base construction a virtual call would run this class's
// InitArgumentsMap and miss the derived override.
KelmPluginCredentialsProvider::KelmPluginCredentialsProvider(Support::ILogger* in_log,
                                                             const KelmConfiguration& in_config,
                                                             const std::map<std::string, std::string>& in_arguments)
    : KelmCredentialsProvider(in_log, in_config), m_argsMap(in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PLUGIN_LOG_CLASS, "KelmPluginCredentialsProvider");
}

KelmPluginCredentialsProvider::~KelmPluginCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PLUGIN_LOG_CLASS, "~KelmPluginCredentialsProvider");
}

// Runs after the map has been filled from the caller's arguments, so a setting that is set
// replaces the argument of the same key and an unset one leaves it.
void KelmPluginCredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PLUGIN_LOG_CLASS, "InitArgumentsMap");
// KIND is pasted onto "Write", so a row must say TEXT, NUMBER or FLAG; another word names no
// function and does not compile.
#define KELM_PLUGIN_ARGUMENT(KEY, GETTER, KIND) Write##KIND(m_argsMap, KEY, m_config.GETTER());
#include "DriverKelmSupport/Plugin/KelmPluginArguments.def"
    // The filter lives outside the map and, unlike the rows, is copied even when empty.
    m_dbGroupsFilter = m_config.GetDbGroupsFilter();
}

void KelmPluginCredentialsProvider::SetArgumentKeyValuePair(const std::string& in_key, const std::string& in_value,
                                                            const std::string& in_defaultValue, bool in_urlEncode)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PLUGIN_LOG_CLASS, "SetArgumentKeyValuePair");
    if (!in_value.empty())
    {
        m_argsMap[in_key] = in_value;
    }
    else
    {
        const auto present = m_argsMap.find(in_key);
        // A present but empty entry counts as missing here, because operator[] lookups elsewhere
        // leave such entries behind.
        if (m_argsMap.end() == present || present->second.empty())
            m_argsMap[in_key] = in_defaultValue;
    }
    // Encodes whatever the map now holds, so a second call that keeps the stored value encodes it
    // twice: "%20" becomes "%2520".
    if (in_urlEncode)
        m_argsMap[in_key] = Kiv::Utils::StringUtils::URLEncode(m_argsMap[in_key].c_str());
}

void KelmPluginCredentialsProvider::SaveSettings(const Kiv::Auth::KIVCredentials& in_credentials)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PLUGIN_LOG_CLASS, "SaveSettings");
    // Comes first so that the map's values are laid over the record cached by this call rather
    // than replaced by it.
    KelmCredentialsProvider::SaveSettings(in_credentials);
    // Looked up with find, since operator[] would insert an empty entry and then overwrite the
    // user with it.
    if (const auto dbUser = m_argsMap.find(ARG_DBUSER); m_argsMap.end() != dbUser)
        m_cachedCredentials.SetDbUser(dbUser->second);
    if (const auto dbGroups = m_argsMap.find(ARG_DBGROUPS); m_argsMap.end() != dbGroups)
        m_cachedCredentials.SetDbGroups(dbGroups->second);
    if (const auto flag = m_argsMap.find(ARG_FORCELOWERCASE);
        m_argsMap.end() != flag && KelmUtils::ConvertStringToBool(flag->second))
    {
        m_cachedCredentials.SetForceLowercase(true);
    }
    if (const auto flag = m_argsMap.find(ARG_AUTOCREATE);
        m_argsMap.end() != flag && KelmUtils::ConvertStringToBool(flag->second))
    {
        m_cachedCredentials.SetAutoCreate(true);
    }
}

HttpClientConfig KelmPluginCredentialsProvider::MakeHttpClientConfig()
{
    HttpClientConfig config;
    // operator[] inserts an empty entry when the key is absent, which is why this method cannot be
    // const.
    config.m_verifySSL = !KelmUtils::ConvertStringToBool(m_argsMap[ARG_SSL_INSECURE]);
    config.m_caFile = m_config.GetCaFile();
    config.m_timeout = m_config.GetVrelConnectionTimeout();
    // Both settings must be on; with a proxy configured but not meant for identity providers, the
    // four proxy fields keep their defaults.
    if (m_config.GetUsingHTTPSProxy() && m_config.GetUseProxyIdpAuth())
    {
        config.m_httpsProxyHost = m_config.GetHTTPSProxyHost();
        config.m_httpsProxyPort = m_config.GetHTTPSProxyPort();
        config.m_httpsProxyUserName = m_config.GetHTTPSProxyUser();
        config.m_httpsProxyPassword = m_config.GetHTTPSProxyPassword();
    }
    return config;
}

std::shared_ptr<KelmHttpClient> KelmPluginCredentialsProvider::GetHttpClient(const HttpClientConfig& in_config)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PLUGIN_LOG_CLASS, "GetHttpClient");
    // The port and the time-out are cast because a printf-style call does not convert its
    // arguments: %u and %lld need exactly these types.
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PLUGIN_LOG_CLASS, "GetHttpClient",
                    "HttpClientConfig.m_caFile: %s, HttpClientConfig.m_verifySSL: %s, HttpClientConfig.m_caPath: %s, "
                    "HttpClientConfig.m_userAgent: %s, HttpClientConfig.m_followRedirects: %s, "
                    "HttpClientConfig.m_httpsProxyHost: %s, HttpClientConfig.m_httpsProxyUserName: %s, "
                    "HttpClientConfig.m_httpsProxyPort: %u, HttpClientConfig.m_timeout: %lld",
                    in_config.m_caFile.c_str(), in_config.m_verifySSL ? "true" : "false", in_config.m_caPath.c_str(),
                    in_config.m_userAgent.c_str(), PolicyName(in_config.m_followRedirects),
                    in_config.m_httpsProxyHost.c_str(), in_config.m_httpsProxyUserName.c_str(),
                    static_cast<unsigned>(in_config.m_httpsProxyPort), static_cast<long long>(in_config.m_timeout));
    return std::make_shared<KelmCurlHttpClient>(in_config);
}

void KelmPluginCredentialsProvider::GetXmlAttributeValues(const Kiv::Utils::Xml::XmlNode& in_node,
                                                          const std::string& in_tagName,
                                                          const std::string& in_attributeName,
                                                          const std::string& in_attributeValue,
                                                          std::vector<std::string>& io_values, bool in_ignoreNamespace)
{
    using Kiv::Utils::Xml::XmlNode;
    // Depth first, an element before its children and its children before its following siblings: the next sibling
    // is pushed before the first child.
    std::vector<XmlNode> pending;
    // A null start node leaves the stack empty, so nothing is appended.
    if (!in_node.IsNull())
        pending.push_back(in_node);
    while (!pending.empty())
    {
        // Copied before pop_back, which destroys the stack's own element.
        const XmlNode node = pending.back();
        pending.pop_back();
        std::string name = node.GetName();
        // With in_ignoreNamespace, "saml:Attribute" becomes "Attribute". Only the element name is
        // cut; the attribute name must match as written.
        const std::size_t prefixEnd = in_ignoreNamespace ? name.rfind(':') : std::string::npos;
        if (std::string::npos != prefixEnd)
            name.erase(0, prefixEnd + 1);
        if (name == in_tagName && node.GetAttributeValue(in_attributeName) == in_attributeValue)
        {
            for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextNode())
                io_values.push_back(child.GetText());
            // Only this run of siblings ends; nodes pushed earlier, such as an ancestor's next
            // sibling, are still on the stack and get visited.
            if (!node.HasChildren())
                continue; // an empty match: its following siblings are not visited
        }
        // For A with children B and C and a sibling D: A pushes D, then B; B pushes C; the visits
        // run A, B, C, D. Swapping the two pushes would visit D before B.
        if (node.HasNextNode() && !node.NextNode().IsNull())
            pending.push_back(node.NextNode());
        if (node.HasChildren() && !node.FirstChild().IsNull())
            pending.push_back(node.FirstChild());
    }
}

std::string KelmPluginCredentialsProvider::GetValueByKeyFromJson(const Kiv::Utils::Json::JsonValue& in_json,
                                                                 const std::string& in_key)
{
    const Kiv::Utils::Json::JsonView view = in_json.View();
    return view.ValueExists(in_key) ? view.GetString(in_key) : std::string();
}

std::string KelmPluginCredentialsProvider::GenerateState()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PLUGIN_LOG_CLASS, "GenerateState");
    std::string state;
    // Twice the needed length, so that one draw nearly always suffices even though some bytes are
    // thrown away.
    unsigned char bytes[2 * STATE_LENGTH];
    while (state.size() < STATE_LENGTH)
    {
        const ssize_t drawn = getrandom(bytes, sizeof(bytes), 0);
        // A signal interrupted the call before it delivered bytes; this is not a failure, so it is
        // tried again.
        if (drawn < 0 && EINTR == errno)
            continue;
        if (drawn < 0)
            KelmUtils::ThrowConnectionError(NO_RANDOM_STATE + std::string(std::strerror(errno)));
        // Reads only the bytes actually delivered; if too few are usable, the outer loop draws
        // more.
        for (ssize_t i = 0; i < drawn && state.size() < STATE_LENGTH; ++i)
        {
            // 256 / 36 * 36 = 252, so bytes 252 to 255 are dropped. Keeping them would favour "0"
            // to "3"; byte 251 gives 251 % 36 = 35, the letter "z".
            if (bytes[i] < STATE_BYTE_LIMIT)
                state.push_back(STATE_ALPHABET[bytes[i] % STATE_ALPHABET_SIZE]);
        }
    }
    return state;
}

void KelmPluginCredentialsProvider::LaunchBrowser(const std::string& in_url)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PLUGIN_LOG_CLASS, "LaunchBrowser");
    // Checked first, so a URL that fails the check is neither logged nor handed to the browser.
    ValidateURL(in_url);
    // Where no browser opens (no desktop), the user can open the address by hand; it holds no secret.
    OVRIN_LOG_INFO(m_log, KELM_LOG_NAMESPACE, PLUGIN_LOG_CLASS, "LaunchBrowser", "Opening the browser at: %s",
                   in_url.c_str());
    KelmBrowserLauncher::Open(m_log, in_url);
}

bool KelmPluginCredentialsProvider::WaitForServer(WEBServer& io_server)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PLUGIN_LOG_CLASS, "WaitForServer");
    // The steady clock keeps the wait's length right when the system time is changed.
    const auto start = std::chrono::steady_clock::now();
    // The caller's deadline (a login's time-out) shortens the wait.
    while (std::chrono::steady_clock::now() - start < LISTENER_WAIT && !Kiv::Utils::ScopedCallDeadline::HasPassed())
    {
        if (io_server.IsListening())
            return true;
        std::this_thread::sleep_for(LISTENER_CHECK_INTERVAL);
    }
    // One last look catches a listener that came up during the final sleep, and is the only look
    // when the caller's deadline had already passed.
    if (!io_server.IsListening())
        KelmUtils::ThrowConnectionError(LISTENER_NOT_STARTED);
    return true;
}

void KelmPluginCredentialsProvider::SignInThroughBrowser(WEBServer& io_server,
                                                         const std::function<std::string(int)>& in_makeUrl)
{
    // Stands before the guard: if the launch itself raises, Join is not called.
    io_server.LaunchServer();
    {
        const ListenerJoin join(io_server);
        WaitForServer(io_server);
        // The port is asked for only after the wait, since a port chosen by the system is known
        // once the listener is bound. The closing brace below then blocks until the listener
        // thread ends.
        LaunchBrowser(in_makeUrl(io_server.GetListenPort()));
    }
    // Read after the join, when the thread can no longer change the answer.
    if (io_server.IsTimeout())
        KelmUtils::ThrowConnectionError(BROWSER_TIMEOUT);
}

std::string KelmPluginCredentialsProvider::RequestCodeThroughBrowser(
    const std::function<std::string(const std::string&, const std::string&)>& in_makeUrl)
{
    std::string state = GenerateState();
    std::string port = ANY_PORT; // a "listen_port" setting has no effect here
    std::string timeout = m_argsMap[ARG_IDP_RESPONSE_TIMEOUT];
    WEBServer server(m_log, state, port, timeout);
    // The lambda runs before this call returns, so the locals it captures by reference are still
    // alive.
    SignInThroughBrowser(server,
                         [&](int in_boundPort)
                         {
                             const std::string bound = std::to_string(in_boundPort);
                             // Replaces the previous entry before in_makeUrl runs, so a URL maker
                             // that reads the map sees the same port it is passed.
                             m_argsMap[ARG_LISTEN_PORT] = bound;
                             return in_makeUrl(bound, state);
                         });
    return server.GetCode();
}

void KelmPluginCredentialsProvider::ValidateHost(const std::string& in_host)
{
    // The length of the host language's match (above) at the start, scanned without the recursion per character of
    // std::regex (a host of a megabyte ended the application): a letter or digit, then letters, digits, "." and "-".
    const auto alphanumeric = [](char c)
    { return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || ('0' <= c && c <= '9'); };
    // Counts the leading characters that fit; the host passes only if that is all of them.
    // "idp.example.com" gives 15 of 15, "idp.example.com/x" stops at 15 of 17 and raises, "-idp"
    // gives 0 of 4, and an empty host passes as 0 of 0.
    std::size_t matched = 0;
    if (!in_host.empty() && alphanumeric(in_host[0]))
    {
        matched = 1;
        while (matched < in_host.size() &&
               (alphanumeric(in_host[matched]) || '.' == in_host[matched] || '-' == in_host[matched]))
            ++matched;
    }
    if (matched != in_host.size())
        KelmUtils::ThrowConnectionError(INVALID_HOST);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
