// The interfaces of signing configurations and request signers, and the completion a signer calls.
#pragma once

#include <functional>
#include <memory>

namespace Kiv
{
namespace Crt
{
namespace Http
{
class HttpRequest;
} // namespace Http

namespace Auth
{
enum class SigningConfigType
{
    Kiv = 1, // the only kind
};

class ISigningConfig
{
public:
    virtual ~ISigningConfig();
    virtual SigningConfigType GetType() const noexcept = 0;
};

/// The signed request (the signature added) and 0, or the request and a runtime error code.
using OnHttpRequestSigningComplete = std::function<void(const std::shared_ptr<Http::HttpRequest>&, int)>;

class IHttpRequestSigner
{
public:
    virtual ~IHttpRequestSigner();
    /// False, without calling the completion, when signing cannot start.
    virtual bool SignRequest(const std::shared_ptr<Http::HttpRequest>& request, const ISigningConfig& config,
                             const OnHttpRequestSigningComplete& completionCallback) = 0;
    virtual bool IsValid() const = 0;
};
} // namespace Auth
} // namespace Crt
} // namespace Kiv
