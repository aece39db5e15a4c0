// The container credentials provider: the safety check of its settings, the host-name check through the runtime's
// resolver, and the fetch.
#include "kiv-sdk-core/auth/GeneralHTTPCredentialsProvider.h"

#include "kiv-c-common/runtime_string.h"
#include "kiv-crt/Api.h"
#include "kiv-crt/io/HostResolver.h"
#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/internal/ContixCredentialsClient.h"
#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const GEN_HTTP_LOG_TAG = "GeneralHTTPCredentialsProvider";
// With exactly 5000 ms left the credentials still count as fresh; with 4999 ms they are fetched
// again.
const int64_t CONTAINER_EXPIRATION_GRACE_MS = 5000;
const auto CONTAINER_RESOLUTION_WAIT = std::chrono::milliseconds(1000);
const char* const IPV4_LOOPBACK_PREFIX = "127.0.0.";
// The length of "127.0.0.". One to three digits after it give a host of 9 to 11 characters, the
// bounds used in IsAllowedIp.
const size_t IPV4_LOOPBACK_PREFIX_LENGTH = 8;
// Matched as text, so another spelling of the same address, such as "0::1", is not recognised.
const char* const IPV6_LOOPBACK_FORMS[] = {"::1", "0:0:0:0:0:0:0:1", "[::1]", "[0:0:0:0:0:0:0:1]"};
const char* const CRLF = "\r\n";

// The answer of one host-name check. The resolver's callback may arrive after the waiter has given up, so this lives
// on the heap, shared by both; the waiter reads it only under the mutex.
struct ResolutionState
{
    std::mutex mutex;
    std::condition_variable resolved;
    // Set for a finished check, whether it failed or passed. It separates a real answer from a
    // time-out, which leaves it false.
    bool done = false;
    bool allowed = false;
};
} // namespace

// Turns the resolver's callback into a blocking answer: the calling thread sleeps until the
// callback reports or the wait ends. A time-out, a failed lookup and an empty list all give false.
bool ResolvesOnlyToAllowedAddresses(Crt::Io::HostResolver& resolver, const std::string& host,
                                    std::chrono::milliseconds wait)
{
    auto state = std::make_shared<ResolutionState>();
    // The capture copies the shared handle. Capturing by reference would leave a late callback
    // with a dangling local after this function has returned.
    auto onResolved = [state](Crt::Io::HostResolver&, const Crt::Vector<kiv_host_address>& addresses, int error)
    {
        // A failed lookup wakes the waiter at once with allowed still false, so the refusal does
        // not cost the whole wait.
        if (error != 0)
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->resolved.notify_all();
            return;
        }
        for (const kiv_host_address& address : addresses)
        {
            // One address outside the allowed set: the waiter is not woken and waits out its time limit.
            if (!IsAllowedIp(kiv_string_c_str(address.address)))
                return;
        }
        // The loop above touches only the callback's arguments, so the lock is needed just from
        // here, where the shared state changes.
        std::lock_guard<std::mutex> lock(state->mutex);
        state->allowed = !addresses.empty();
        state->done = true;
        state->resolved.notify_all();
    };
    // If the lookup cannot be started, there is no answer to wait for.
    if (!resolver.ResolveHost(Crt::String(host.c_str()), onResolved))
        return false;
    std::unique_lock<std::mutex> lock(state->mutex);
    // The predicate covers a callback that finished before the wait began, as well as spurious
    // wake-ups. The lock is held again when wait_for returns, so both flags are read consistently.
    state->resolved.wait_for(lock, wait, [&state] { return state->done; });
    return state->done && state->allowed;
}

bool IsAllowedIp(const std::string& host)
{
    const std::string podIpv6 = EndpointData::kPodCredentialsIpv6;
    if (host == EndpointData::kContainerCredentialsIpv4 || host == EndpointData::kPodCredentialsIpv4 ||
        host == podIpv6 || host == "[" + podIpv6 + "]")
        return true;
    // The size limits leave one to three characters for the last part, so std::stoi below gets
    // neither an empty text nor a number too large for int.
    if (host.compare(0, IPV4_LOOPBACK_PREFIX_LENGTH, IPV4_LOOPBACK_PREFIX) == 0 && host.size() >= 9 &&
        host.size() <= 11)
    {
        const std::string lastPart = host.substr(IPV4_LOOPBACK_PREFIX_LENGTH);
        bool digitsOnly = true;
        for (char c : lastPart)
            digitsOnly = digitsOnly && c >= '0' && c <= '9';
        if (digitsOnly && std::stoi(lastPart) < 256)
            return true;
        KIV_LOGSTREAM_WARN(GEN_HTTP_LOG_TAG,
                           "Can't use General HTTP Provider: KIV_CONTAINER_CREDENTIALS_FULL_URI ip address is "
                           "malformed: "
                               << host);
        return false;
    }
    for (const char* loopback : IPV6_LOOPBACK_FORMS)
        if (host == loopback)
            return true;
    return false;
}

bool GeneralHTTPCredentialsProvider::ShouldCreateGeneralHTTPProvider(const std::string& relativeUri,
                                                                     const std::string& fullUri, std::string token)
{
    // Checked first, as it applies to both kinds of URI. A token from a file is not seen here;
    // LoadTokenFromFile makes the same check on every read.
    if (token.find(CRLF) != std::string::npos)
    {
        KIV_LOGSTREAM_WARN(GEN_HTTP_LOG_TAG, "Can't use General HTTP Provider: KIV_CONTAINER_AUTHORIZATION_TOKEN env "
                                             "value contains invalid characters (\\r\\n)");
        return false;
    }
    // A relative URI settles the matter alone: "creds" without its slash is refused even when the
    // full URI would pass.
    if (!relativeUri.empty())
    {
        if (relativeUri[0] == '/')
            return true;
        KIV_LOGSTREAM_WARN(GEN_HTTP_LOG_TAG, "Can't use General HTTP Provider: KIV_CONTAINER_CREDENTIALS_RELATIVE_URI "
                                             "does not begin with /");
        return false;
    }
    if (fullUri.empty())
        return false;
    if (Utils::StringUtils::ToLower(fullUri.c_str()).rfind("https://", 0) == 0)
        return true;
    const std::string authority = Http::URI(fullUri).GetAuthority();
    // The text comparison comes before the resolver because it costs nothing, while the lookup may
    // block for CONTAINER_RESOLUTION_WAIT.
    if (IsAllowedIp(authority))
        return true;
    Crt::Io::HostResolver* resolver = Crt::ApiHandle::GetOrCreateStaticDefaultHostResolver();
    if (resolver != nullptr && ResolvesOnlyToAllowedAddresses(*resolver, authority, CONTAINER_RESOLUTION_WAIT))
        return true;
    KIV_LOGSTREAM_WARN(GEN_HTTP_LOG_TAG, "Can't use General HTTP Provider: KIV_CONTAINER_CREDENTIALS_FULL_URI is not "
                                         "HTTPS and is not within loop back CIDR: "
                                             << authority);
    return false;
}

GeneralHTTPCredentialsProvider::GeneralHTTPCredentialsProvider(const std::string& relativeUri,
                                                               const std::string& fullUri, const std::string& token,
                                                               const std::string& tokenFilePath, long reloadIntervalMs,
                                                               const ShouldCreateFunc& shouldCreate)
    : m_tokenFilePath(tokenFilePath), m_reloadIntervalMs(reloadIntervalMs)
{
    // After a refusal the object still exists but has no endpoint client: IsValid gives false, and
    // Reload logs an error and fetches nothing.
    if (!shouldCreate(relativeUri, fullUri, token))
        return;
    KIV_LOGSTREAM_INFO(GEN_HTTP_LOG_TAG,
                       "Creating GeneralHTTPCredentialsProvider with refresh rate " << reloadIntervalMs);
    if (!relativeUri.empty())
    {
        m_endpointClient = std::make_shared<Internal::ContixCredentialsClient>(
            relativeUri.c_str(), EndpointData::kContainerCredentialsIpv4, token.c_str());
    }
    else if (!fullUri.empty())
    {
        // A full URI already contains its path, so the path argument stays empty.
        m_endpointClient = std::make_shared<Internal::ContixCredentialsClient>("", fullUri.c_str(), token.c_str());
    }
}

GeneralHTTPCredentialsProvider::~GeneralHTTPCredentialsProvider() = default;

bool GeneralHTTPCredentialsProvider::IsValid() const
{
    // The client is tested first, so a refused provider does not touch the file. With a token file
    // the answer can change between calls, since the file is read each time.
    return m_endpointClient && (m_tokenFilePath.empty() || !LoadTokenFromFile().empty());
}

std::string GeneralHTTPCredentialsProvider::LoadTokenFromFile() const
{
    // Binary mode matters on Windows, where text mode would turn CR LF into LF and hide it from
    // the check below.
    std::ifstream file(m_tokenFilePath, std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        KIV_LOGSTREAM_ERROR(GEN_HTTP_LOG_TAG, "Unable to retrieve credentials: failed to open Auth Token file .");
        return std::string();
    }
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string token((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (token.find(CRLF) != std::string::npos)
    {
        KIV_LOGSTREAM_ERROR(GEN_HTTP_LOG_TAG, "Unable to retrieve credentials: file in "
                                              "KIV_CONTAINER_AUTHORIZATION_TOKEN_FILE contains invalid characters "
                                              "(\\r\\n)");
        return std::string();
    }
    return token;
}

KIVCredentials GeneralHTTPCredentialsProvider::GetKIVCredentials()
{
    // Takes and releases the lock itself, so it must run before the guard below. A reload by
    // another thread in between only means that newer credentials are copied.
    RefreshIfExpired();
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    return m_credentials;
}

// The caller must hold m_credentialsLock. With 4 seconds of life left the result is false even if
// the last load was a moment ago.
bool GeneralHTTPCredentialsProvider::IsFresh()
{
    return !m_credentials.IsEmpty() && !IsTimeToRefresh(m_reloadIntervalMs) &&
           (m_credentials.GetExpiration() - Utils::DateTime::Now()).count() > CONTAINER_EXPIRATION_GRACE_MS - 1;
}

void GeneralHTTPCredentialsProvider::RefreshIfExpired()
{
    KIV_LOGSTREAM_DEBUG(GEN_HTTP_LOG_TAG, "Checking if latest credential pull has expired.");
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    if (IsFresh())
        return;
    // Threads that found the credentials stale queue up here. After a successful fetch the others
    // return at the second test; after a failed one each tries for itself.
    guard.UpgradeToWriterLock();
    // Another thread may have fetched while this one waited for the writer side.
    if (IsFresh())
        return;
    // Runs with the writer side held, so other callers wait until the endpoint has answered.
    Reload();
}

void GeneralHTTPCredentialsProvider::Reload()
{
    KIV_LOGSTREAM_INFO(GEN_HTTP_LOG_TAG,
                       "Credentials have expired or will expire, attempting to re-pull from Contix Kelm Service.");
    if (!m_endpointClient)
    {
        KIV_LOGSTREAM_ERROR(GEN_HTTP_LOG_TAG,
                            "Unable to retrieve credentials: Contix Credentials client is not initialized.");
        return;
    }
    // Read again before every fetch, so a token replaced on disk is picked up. An unreadable file
    // sets an empty token, and the request is still made.
    if (!m_tokenFilePath.empty())
        m_endpointClient->SetToken(LoadTokenFromFile());
    const std::string answer = m_endpointClient->GetContixCredentials();
    // Leaving before the base class's Reload does not restart the interval, so the next
    // GetKIVCredentials call tries again.
    if (answer.empty())
        return;
    if (!ReadAnswer(answer, m_credentials))
    {
        KIV_LOGSTREAM_ERROR(GEN_HTTP_LOG_TAG, "Failed to parse output from ContixCredentialService.");
        return;
    }
    // Comes last so that only an answer that was read restarts the reload interval.
    KIVCredentialsProvider::Reload();
}

bool GeneralHTTPCredentialsProvider::ReadAnswer(const std::string& body, KIVCredentials& credentials)
{
    const Utils::Json::JsonValue document(body);
    if (!document.WasParseSuccessful())
        return false;
    const Utils::Json::JsonView root = document.View();
    const std::string accessKeyId = root.GetString("AccessKeyId");
    KIV_LOGSTREAM_DEBUG(GEN_HTTP_LOG_TAG,
                        "Successfully pulled credentials from metadata service with access key " << accessKeyId);
    // Parsing is the only test made, so a true result says that the body was JSON, not that it
    // held these fields.
    credentials.SetKIVAccessKeyId(accessKeyId);
    credentials.SetKIVSecretKey(root.GetString("SecretAccessKey"));
    credentials.SetSessionToken(root.GetString("Token"));
    credentials.SetExpiration(Utils::DateTime(root.GetString("Expiration"), Utils::DateFormat::ISO_8601));
    return true;
}
} // namespace Auth
} // namespace Kiv
