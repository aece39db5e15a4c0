// The entry to the HTTP layer for every cloud client: the factory interface, the process-wide installed factory, the
// free functions that ask it for clients and requests, and the start-up and clean-up of HTTP support.
#pragma once

#include "kiv-sdk-core/http/HttpTypes.h"

#include <memory>
#include <string>

namespace Kiv
{
namespace Client
{
struct ClientConfiguration;
} // namespace Client

namespace Http
{
class HttpClient;
class HttpRequest;
class URI;

class HttpClientFactory
{
public:
    virtual ~HttpClientFactory();

    virtual std::shared_ptr<HttpClient>
    CreateHttpClient(const Client::ClientConfiguration& clientConfiguration) const = 0;
    /// The response body of the request is written to a stream made by streamFactory.
    virtual std::shared_ptr<HttpRequest> CreateHttpRequest(const std::string& uri, HttpMethod method,
                                                           const IOStreamFactory& streamFactory) const = 0;
    virtual std::shared_ptr<HttpRequest> CreateHttpRequest(const URI& uri, HttpMethod method,
                                                           const IOStreamFactory& streamFactory) const = 0;
    /// Process-wide set-up and tear-down of the factory's clients; both do nothing unless overridden.
    virtual void InitStaticState();
    virtual void CleanupStaticState();
};

/// The process-wide slot of the installed factory, empty before the first InitHttp and after CleanupHttp. Written
/// only by the SDK's start-up and shutdown; read without a lock.
std::shared_ptr<HttpClientFactory>& GetHttpClientFactory();

/// Switches read by the default factory's InitStaticState: whether libcurl's global state is set up and torn down
/// with the factory, and whether a handler that swallows SIGPIPE is installed.
void SetInitCleanupCurlFlag(bool initCleanupFlag);
void SetInstallSigPipeHandlerFlag(bool installHandler);
/// Installs the default factory when none is installed, then runs the installed factory's InitStaticState.
void InitHttp();
/// Drops the instance-metadata client, runs the factory's CleanupStaticState and empties the slot; nothing when no
/// factory is installed.
void CleanupHttp();
/// Cleans up HTTP support, installs the factory, and re-creates the instance-metadata client if one existed. The
/// following InitHttp initialises the new factory.
void SetHttpClientFactory(const std::shared_ptr<HttpClientFactory>& factory);

/// The installed factory's client for this configuration. An empty result (the factory made none, or no factory is
/// installed) is logged at Fatal, "Initializing Http Client failed!", tag "HttpClientFactory", and returned.
std::shared_ptr<HttpClient> CreateHttpClient(const Client::ClientConfiguration& clientConfiguration);
/// The installed factory's request; without a factory a Fatal line and an empty pointer.
std::shared_ptr<HttpRequest> CreateHttpRequest(const std::string& uri, HttpMethod method,
                                               const IOStreamFactory& streamFactory);
std::shared_ptr<HttpRequest> CreateHttpRequest(const URI& uri, HttpMethod method, const IOStreamFactory& streamFactory);
} // namespace Http
} // namespace Kiv
