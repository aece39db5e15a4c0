// Temporary credentials from a container credentials endpoint: a path on the container service's fixed address, or a
// full URI that is HTTPS or reaches only loopback or the container services' own addresses, optionally with an
// authorization token given directly or in a file. Reloaded when missing, after the reload interval, or when less
// than 5 seconds remain.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Kiv
{
namespace Crt
{
namespace Io
{
class HostResolver;
} // namespace Io
} // namespace Crt

namespace Internal
{
class ContixCredentialsClient;
} // namespace Internal

namespace Auth
{
/// Whether the host (an authority or a resolved address, compared exactly) may be reached over plain HTTP: the
/// container services' fixed addresses, IPv4 loopback 127.0.0.0 to 127.0.0.255 and the IPv6 loopback, bare or in
/// brackets. A loopback prefix with a malformed last part is refused with a Warn line.
bool IsAllowedIp(const std::string& host);

/// Whether the resolver finds, within the wait, a non-empty list of addresses that are all allowed. An address that
/// is not allowed leaves the waiter to wait out its time. The answer's state is shared with the resolver's callback,
/// which may run after the wait has ended.
bool ResolvesOnlyToAllowedAddresses(Crt::Io::HostResolver& resolver, const std::string& host,
                                    std::chrono::milliseconds wait);

class GeneralHTTPCredentialsProvider : public KIVCredentialsProvider
{
public:
    using ShouldCreateFunc = std::function<bool(const std::string&, const std::string&, std::string)>;

    /// The check decides whether the endpoint client is made; a refused provider answers with empty credentials.
    GeneralHTTPCredentialsProvider(const std::string& relativeUri, const std::string& fullUri, const std::string& token,
                                   const std::string& tokenFilePath, long reloadIntervalMs,
                                   const ShouldCreateFunc& shouldCreate);
    ~GeneralHTTPCredentialsProvider() override;

    KIVCredentials GetKIVCredentials() override;

    /// False for a token holding CR LF, a relative URI without a leading "/", and a plain-HTTP full URI whose host is
    /// neither allowed as written nor resolves (within 1000 ms, through the runtime's default resolver) only to
    /// allowed addresses. A relative URI wins over the full URI.
    static bool ShouldCreateGeneralHTTPProvider(const std::string& relativeUri, const std::string& fullUri,
                                                std::string token);

    /// The token file's bytes unchanged (a trailing line feed stays); "" when it cannot be read or holds CR LF.
    std::string LoadTokenFromFile() const;
    /// The endpoint client exists and a token file, when one is named, gives a token.
    bool IsValid() const;

    /// Reads an endpoint answer into the credentials ("AccessKeyId", "SecretAccessKey", "Token", "Expiration");
    /// false, leaving them untouched, when it is not JSON. A missing or unparsable expiration is stored as the
    /// invalid epoch, so the credentials count as expiring.
    static bool ReadAnswer(const std::string& body, KIVCredentials& credentials);

    static constexpr char KIV_CONTAINER_CREDENTIALS_RELATIVE_URI[] = "KIV_CONTAINER_CREDENTIALS_RELATIVE_URI";
    static constexpr char KIV_CONTAINER_CREDENTIALS_FULL_URI[] = "KIV_CONTAINER_CREDENTIALS_FULL_URI";
    static constexpr char KIV_CONTAINER_AUTHORIZATION_TOKEN[] = "KIV_CONTAINER_AUTHORIZATION_TOKEN";
    static constexpr char KIV_CONTAINER_AUTHORIZATION_TOKEN_FILE[] = "KIV_CONTAINER_AUTHORIZATION_TOKEN_FILE";

protected:
    /// Fetches the answer; an empty or unreadable one keeps the credentials and the last-load time.
    void Reload() override;

private:
    void RefreshIfExpired();
    /// Held, within the reload interval, and more than 4999 ms before the expiration.
    bool IsFresh();

    std::shared_ptr<Internal::ContixCredentialsClient> m_endpointClient;
    std::string m_tokenFilePath;
    int64_t m_reloadIntervalMs;
    KIVCredentials m_credentials;
};
} // namespace Auth
} // namespace Kiv
