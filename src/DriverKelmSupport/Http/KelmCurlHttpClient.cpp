// KelmCurlHttpClient: the easy handle's options, one transfer, and the redirects of a POST. libcurl reads its options
// through varargs: every number goes in as long or curl_off_t (SetOption refuses anything else).
#include "DriverKelmSupport/Http/KelmCurlHttpClient.h"

#include "DriverKelmSupport/Core/KelmUtils.h"
#include "Support/ovrin_wstring.h"
#include "kiv-sdk-core/utils/CallDeadline.h"
#include "kiv-sdk-core/utils/StringUtils.h"

#include <curl/curl.h>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

namespace Ovrin
{
namespace DriverKelmSupport
{
using Support::ovrin_wstring;

/// Owner of the client's easy handle; the handle is null when libcurl could not make one.
class CurlConnection
{
public:
    CurlConnection() : m_handle(curl_easy_init()) {}
    ~CurlConnection()
    {
        if (nullptr != m_handle)
            curl_easy_cleanup(m_handle);
    }
    CurlConnection(const CurlConnection&) = delete;
    CurlConnection& operator=(const CurlConnection&) = delete;

    CURL* Get() const { return m_handle; }

private:
    CURL* m_handle;
};

namespace
{
constexpr long MAX_REDIRECTS = 50;
constexpr char REDIRECT_PROTOCOLS[] = "https"; // a redirect to anything else fails the transfer
constexpr char PROXY_SCHEME[] = "http://";
constexpr std::int32_t CURL_CLIENT_ERROR_TYPE = 100;
constexpr char FAILED_TO_INITIALIZE[] = "Failed to initialize CurlHttpClient.";
constexpr char FAILED_TO_AUTHENTICATE[] = "Failed to authenticate server: ";
constexpr const char* CROSS_ORIGIN_DROPPED_HEADERS[] = {"Authorization", "Cookie"}; // as libcurl drops them

/// Owner of one request's header list: one "name: value" line per entry, in key order; null for no entries.
class CurlStringList
{
public:
    explicit CurlStringList(const std::map<std::string, std::string>& in_headers);
    ~CurlStringList() { curl_slist_free_all(m_list); }
    CurlStringList(const CurlStringList&) = delete;
    CurlStringList& operator=(const CurlStringList&) = delete;

    curl_slist* Get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

[[noreturn]] void FailTransfer(CURLcode in_code)
{
    KelmUtils::ThrowConnectionError(FAILED_TO_AUTHENTICATE + std::string(curl_easy_strerror(in_code)));
}

CurlStringList::CurlStringList(const std::map<std::string, std::string>& in_headers)
{
    for (const auto& [name, value] : in_headers)
    {
        curl_slist* appended = curl_slist_append(m_list, (name + ": " + value).c_str());
        if (nullptr == appended)
            FailTransfer(CURLE_OUT_OF_MEMORY);
        m_list = appended;
    }
}

/// curl_easy_setopt with the only argument types libcurl reads.
template <typename T> CURLcode SetOption(CURL* in_handle, CURLoption in_option, T in_value)
{
    static_assert(std::is_same_v<T, long> || std::is_same_v<T, curl_off_t> || std::is_pointer_v<T>,
                  "libcurl reads long, curl_off_t or a pointer");
    return curl_easy_setopt(in_handle, in_option, in_value);
}

/// Appends what libcurl hands over (body and header lines alike) to the target string; never refuses data.
size_t WriteDataCallback(char* in_data, size_t in_size, size_t in_count, void* io_target)
{
    static_cast<std::string*>(io_target)->append(in_data, in_size * in_count);
    return in_size * in_count;
}

bool IsRedirectStatus(std::uint16_t in_status)
{
    return 301 == in_status || 302 == in_status || 303 == in_status || 307 == in_status || 308 == in_status;
}

/// Scheme, host and port (the scheme's default when none is written) of an absolute URL; all empty when it does not
/// parse.
struct Origin
{
    std::string scheme;
    std::string host;
    std::string port;
};

Origin OriginOf(const std::string& in_url)
{
    Origin origin;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url || CURLUE_OK != curl_url_set(url.get(), CURLUPART_URL, in_url.c_str(), 0))
        return origin;
    const std::pair<CURLUPart, std::string*> parts[] = {
        {CURLUPART_SCHEME, &origin.scheme}, {CURLUPART_HOST, &origin.host}, {CURLUPART_PORT, &origin.port}};
    for (const auto& [part, target] : parts)
    {
        char* text = nullptr;
        if (CURLUE_OK == curl_url_get(url.get(), part, &text, CURLU_DEFAULT_PORT))
            target->assign(text);
        curl_free(text);
    }
    return origin;
}

bool IsSameOrigin(const Origin& in_first, const Origin& in_second)
{
    return !in_first.scheme.empty() &&
           Kiv::Utils::StringUtils::CaselessCompare(in_first.scheme.c_str(), in_second.scheme.c_str()) &&
           Kiv::Utils::StringUtils::CaselessCompare(in_first.host.c_str(), in_second.host.c_str()) &&
           in_first.port == in_second.port;
}

std::map<std::string, std::string> WithoutCrossOriginHeaders(const std::map<std::string, std::string>& in_headers)
{
    std::map<std::string, std::string> kept;
    for (const auto& [name, value] : in_headers)
    {
        bool dropped = false;
        for (const char* credential : CROSS_ORIGIN_DROPPED_HEADERS)
            dropped = dropped || Kiv::Utils::StringUtils::CaselessCompare(name.c_str(), credential);
        if (!dropped)
            kept.emplace(name, value);
    }
    return kept;
}
} // namespace

KelmCurlHttpClient::KelmCurlHttpClient(const HttpClientConfig& in_config)
    : m_connection(std::make_unique<CurlConnection>()), m_userAgent(in_config.m_userAgent),
      m_caPath(in_config.m_caPath), m_caFile(in_config.m_caFile), m_verifySSL(in_config.m_verifySSL),
      m_followRedirects(in_config.m_followRedirects), m_useProxy(!in_config.m_httpsProxyHost.empty()),
      m_proxyUserName(in_config.m_httpsProxyUserName), m_proxyPassword(in_config.m_httpsProxyPassword),
      m_proxyHost(in_config.m_httpsProxyHost), m_proxyPort(in_config.m_httpsProxyPort), m_timeout(in_config.m_timeout)
{
    if (nullptr == m_connection->Get())
        KelmUtils::ThrowConnectionError(FAILED_TO_INITIALIZE);
    Configure();
}

KelmCurlHttpClient::~KelmCurlHttpClient() = default;

void KelmCurlHttpClient::Configure()
{
    CURL* handle = m_connection->Get();
    auto set = [handle](CURLoption in_option, auto in_value)
    {
        if (CURLE_OK != SetOption(handle, in_option, in_value))
            KelmUtils::ThrowConnectionError(FAILED_TO_INITIALIZE);
    };
    if (!m_userAgent.empty())
        set(CURLOPT_USERAGENT, m_userAgent.c_str());
    if (!m_caPath.empty())
        set(CURLOPT_CAPATH, m_caPath.c_str());
    const std::string caFile =
        m_caFile.empty() ? KelmUtils::GetDefaultCaFile().GetAsAnsiString(ovrin_wstring::s_appCharEncoding) : m_caFile;
    set(CURLOPT_CAINFO, caFile.c_str());
    set(CURLOPT_SSL_VERIFYPEER, m_verifySSL ? 1L : 0L);
    set(CURLOPT_SSL_VERIFYHOST, m_verifySSL ? 2L : 0L);
    if (FollowRedirects::NEVER != m_followRedirects)
    {
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    }
    set(CURLOPT_REDIR_PROTOCOLS_STR, REDIRECT_PROTOCOLS);
    set(CURLOPT_NOPROGRESS, 1L);
    set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    set(CURLOPT_COOKIEFILE, ""); // the cookie engine, in memory only
    set(CURLOPT_TCP_KEEPALIVE, 1L);
    set(CURLOPT_NOSIGNAL, 1L); // no SIGALRM for name resolution time-outs: the driver runs threads
    if (m_useProxy)
    {
        set(CURLOPT_PROXY, (PROXY_SCHEME + m_proxyHost).c_str());
        set(CURLOPT_PROXYPORT, static_cast<long>(m_proxyPort));
        set(CURLOPT_PROXYUSERNAME, m_proxyUserName.c_str());
        set(CURLOPT_PROXYPASSWORD, m_proxyPassword.c_str());
    }
    else
    {
        set(CURLOPT_PROXY, ""); // also no proxy named by the environment
    }
}

HttpResponse KelmCurlHttpClient::DoMakeHttpRequest(const std::string& in_url, Kiv::Http::HttpMethod in_method,
                                                   const std::map<std::string, std::string>& in_headers,
                                                   const std::string& in_body) const
{
    const bool post = Kiv::Http::HttpMethod::HTTP_POST == in_method;
    const bool follow = FollowRedirects::NEVER != m_followRedirects;
    if (post && follow)
        return PostFollowingRedirects(in_url, in_headers, in_body);
    return Perform(in_url, post, in_headers, in_body, follow);
}

HttpResponse KelmCurlHttpClient::Perform(const std::string& in_url, bool in_post,
                                         const std::map<std::string, std::string>& in_headers,
                                         const std::string& in_body, bool in_follow) const
{
    CURL* handle = m_connection->Get();
    auto set = [handle](CURLoption in_option, auto in_value)
    {
        const CURLcode code = SetOption(handle, in_option, in_value);
        if (CURLE_OK != code)
            FailTransfer(code);
    };
    CurlStringList headerList(in_headers);
    std::string headerText;
    std::string bodyText;
    if (in_post)
    {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDS, in_body.data());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(in_body.size()));
    }
    else
    {
        set(CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr)); // no pointer to an earlier body stays
        set(CURLOPT_HTTPGET, 1L);
    }
    set(CURLOPT_FOLLOWLOCATION, in_follow ? 1L : 0L);
    set(CURLOPT_URL, in_url.c_str());
    // Set on every request, null for none: the handle must not keep the freed list of an earlier request.
    set(CURLOPT_HTTPHEADER, headerList.Get());
    set(CURLOPT_WRITEFUNCTION, &WriteDataCallback);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&bodyText));
    set(CURLOPT_HEADERDATA, static_cast<void*>(&headerText));
    // Each transfer gets the client's own limit, shortened to the time its caller's deadline leaves (a login's
    // time-out); past the deadline nothing is sent.
    long limit = m_timeout > 0 ? static_cast<long>(m_timeout) : 0;
    if (const std::optional<std::int64_t> left = Kiv::Utils::ScopedCallDeadline::MillisecondsLeft())
    {
        if (*left <= 0)
            FailTransfer(CURLE_OPERATION_TIMEDOUT);
        limit = limit > 0 ? std::min<long>(limit, static_cast<long>(*left)) : static_cast<long>(*left);
    }
    set(CURLOPT_CONNECTTIMEOUT_MS, limit);
    set(CURLOPT_TIMEOUT_MS, limit);

    const CURLcode result = curl_easy_perform(handle);
    if (CURLE_OK != result)
        FailTransfer(result);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response;
    response.m_responseCode = static_cast<std::uint16_t>(status & 0xFFFF);
    response.m_responseHeader = std::move(headerText);
    response.m_responseBody = std::move(bodyText);
    response.m_clientErrorType = CURL_CLIENT_ERROR_TYPE;
    return response;
}

HttpResponse KelmCurlHttpClient::PostFollowingRedirects(const std::string& in_url,
                                                        const std::map<std::string, std::string>& in_headers,
                                                        const std::string& in_body) const
{
    // libcurl would send the body again along a 307 or 308 to any origin, plain http included.
    HttpResponse response = Perform(in_url, true, in_headers, in_body, false);
    Origin current = OriginOf(in_url);
    for (long redirects = 0; IsRedirectStatus(response.m_responseCode); ++redirects)
    {
        const char* location = nullptr;
        curl_easy_getinfo(m_connection->Get(), CURLINFO_REDIRECT_URL, &location);
        if (nullptr == location)
            break;
        const std::string next(location);
        const Origin nextOrigin = OriginOf(next);
        if (MAX_REDIRECTS == redirects)
            FailTransfer(CURLE_TOO_MANY_REDIRECTS);
        if (!Kiv::Utils::StringUtils::CaselessCompare(nextOrigin.scheme.c_str(), REDIRECT_PROTOCOLS))
            FailTransfer(CURLE_UNSUPPORTED_PROTOCOL);
        const bool sameOrigin = IsSameOrigin(current, nextOrigin);
        const bool keepsMethod = 307 == response.m_responseCode || 308 == response.m_responseCode;
        if (keepsMethod && !sameOrigin)
            break; // not followed: the caller's status check fails it
        std::string earlierHeaders = std::move(response.m_responseHeader);
        // A 301, 302 or 303 goes on as a GET without the body, whose own redirects libcurl follows.
        response = keepsMethod ? Perform(next, true, in_headers, in_body, false)
                               : Perform(next, false, sameOrigin ? in_headers : WithoutCrossOriginHeaders(in_headers),
                                         std::string(), true);
        response.m_responseHeader = earlierHeaders + response.m_responseHeader;
        if (!keepsMethod)
            break;
        current = nextOrigin;
    }
    return response;
}
} // namespace DriverKelmSupport
} // namespace Ovrin
