// The request signer interface every signer offers, with the clock skew that corrects its signing time, and the
// names under which the signer registry hands signers out.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace Kiv
{
namespace Http
{
class HttpRequest;
} // namespace Http
namespace Utils
{
namespace Event
{
class Message;
} // namespace Event
} // namespace Utils

namespace Auth
{
inline constexpr char SIGKIV4_SIGNER[] = "SignatureV4";
inline constexpr char ASYMMETRIC_SIGKIV4_SIGNER[] = "AsymmetricSignatureV4";
inline constexpr char NULL_SIGNER[] = "NullSigner";
inline constexpr char BEARER_SIGNER[] = "Bearer";
} // namespace Auth

namespace Client
{
class KIVAuthSigner
{
public:
    KIVAuthSigner();
    virtual ~KIVAuthSigner();
    KIVAuthSigner(const KIVAuthSigner&) = delete;
    KIVAuthSigner& operator=(const KIVAuthSigner&) = delete;

    /// Signs in place (adds the signature headers); false when signing failed.
    virtual bool SignRequest(Http::HttpRequest& request) const = 0;
    /// The three below call SignRequest(request) unless a signer overrides them. A null region or service name means
    /// the signer's own.
    virtual bool SignRequest(Http::HttpRequest& request, bool signBody) const;
    virtual bool SignRequest(Http::HttpRequest& request, const char* region, bool signBody) const;
    virtual bool SignRequest(Http::HttpRequest& request, const char* region, const char* serviceName,
                             bool signBody) const;
    /// False unless a signer overrides it.
    virtual bool SignEventMessage(Utils::Event::Message& message, std::string& priorSignature) const;
    virtual bool PresignRequest(Http::HttpRequest& request, long long expirationInSeconds) const = 0;
    virtual bool PresignRequest(Http::HttpRequest& request, const char* region,
                                long long expirationInSeconds) const = 0;
    virtual bool PresignRequest(Http::HttpRequest& request, const char* region, const char* serviceName,
                                long long expirationInSeconds) const = 0;
    virtual const char* GetName() const = 0;
    /// Later signatures add this to the clock; any thread may call it.
    virtual void SetClockSkew(const std::chrono::milliseconds& clockSkew);
    /// Now plus the clock skew.
    virtual Utils::DateTime GetSigningTimestamp() const;
    virtual std::chrono::milliseconds GetClockSkewOffset() const;

private:
    std::atomic<int64_t> m_clockSkewMs{0};
};
} // namespace Client
} // namespace Kiv
