// The installed HTTP client factory and the free functions that ask it for clients and requests.
#include "kiv-sdk-core/http/HttpClientFactory.h"

#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Http
{
namespace
{
const char* const HTTP_CLIENT_FACTORY_LOG_TAG = "HttpClientFactory";

// Between CleanupHttp and the next InitHttp no factory is installed; a caller then gets an empty pointer.
const HttpClientFactory* InstalledFactoryForRequest()
{
    // The pointer is borrowed and adds no reference, so it is valid only while the slot keeps this
    // factory. Replacing or emptying the slot during a creation call could destroy the object in
    // use.
    const HttpClientFactory* factory = GetHttpClientFactory().get();
    if (factory == nullptr)
        KIV_LOGSTREAM_FATAL(HTTP_CLIENT_FACTORY_LOG_TAG,
                            "Creating Http Request failed: no Http Client Factory is installed.");
    return factory;
}
} // namespace

HttpClientFactory::~HttpClientFactory() = default;

void HttpClientFactory::InitStaticState() {}

void HttpClientFactory::CleanupStaticState() {}

std::shared_ptr<HttpClientFactory>& GetHttpClientFactory()
{
    // Constructed on the first call, so code running during static initialisation can already use
    // the slot. The language guards only that construction against concurrent threads, not later
    // reads or writes through the returned reference.
    static std::shared_ptr<HttpClientFactory> s_HttpClientFactory;
    return s_HttpClientFactory;
}

std::shared_ptr<HttpClient> CreateHttpClient(const Client::ClientConfiguration& clientConfiguration)
{
    const HttpClientFactory* factory = GetHttpClientFactory().get();
    // A missing factory and a factory that returned nothing both end as an empty client, so the
    // single test below covers both.
    std::shared_ptr<HttpClient> client = factory ? factory->CreateHttpClient(clientConfiguration) : nullptr;
    if (!client)
        KIV_LOGSTREAM_FATAL(HTTP_CLIENT_FACTORY_LOG_TAG, "Initializing Http Client failed!");
    return client;
}

std::shared_ptr<HttpRequest> CreateHttpRequest(const std::string& uri, HttpMethod method,
                                               const IOStreamFactory& streamFactory)
{
    const HttpClientFactory* factory = InstalledFactoryForRequest();
    // Only the missing factory is logged, in the helper; an empty request returned by the factory
    // itself passes through without a log line, unlike in CreateHttpClient.
    return factory ? factory->CreateHttpRequest(uri, method, streamFactory) : nullptr;
}

std::shared_ptr<HttpRequest> CreateHttpRequest(const URI& uri, HttpMethod method, const IOStreamFactory& streamFactory)
{
    const HttpClientFactory* factory = InstalledFactoryForRequest();
    return factory ? factory->CreateHttpRequest(uri, method, streamFactory) : nullptr;
}
} // namespace Http
} // namespace Kiv
