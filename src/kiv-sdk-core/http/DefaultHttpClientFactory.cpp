// HTTP support's start-up and clean-up, the replacement of the installed factory, and the default factory.
#include "kiv-sdk-core/http/DefaultHttpClientFactory.h"

#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/http/curl/CurlHttpClient.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/internal/HostixMetadataClient.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <csignal>

namespace Kiv
{
namespace Http
{
namespace
{
const char* const DEFAULT_FACTORY_LOG_TAG = "HttpClientFactory";

// Written by the SDK's start-up under its own lock, read by the factory's static set-up and clean-up.
bool s_InitCleanupCurlFlag = false;
bool s_InstallSigPipeHandler = false;
} // namespace

void SetInitCleanupCurlFlag(bool initCleanupFlag)
{
    s_InitCleanupCurlFlag = initCleanupFlag;
}

void SetInstallSigPipeHandlerFlag(bool installHandler)
{
    s_InstallSigPipeHandler = installHandler;
}

void InitHttp()
{
    std::shared_ptr<HttpClientFactory>& factory = GetHttpClientFactory();
    if (!factory)
        factory = std::make_shared<DefaultHttpClientFactory>();
    factory->InitStaticState();
}

void CleanupHttp()
{
    std::shared_ptr<HttpClientFactory>& factory = GetHttpClientFactory();
    if (!factory)
        return;
    Internal::CleanupHostixMetadataClient();
    factory->CleanupStaticState();
    factory.reset();
}

void SetHttpClientFactory(const std::shared_ptr<HttpClientFactory>& factory)
{
    const bool recreateMetadataClient = Internal::GetHostixMetadataClient() != nullptr;
    CleanupHttp();
    GetHttpClientFactory() = factory;
    if (recreateMetadataClient)
        Internal::InitHostixMetadataClient();
}

void LogAndSwallowHandler(int) {}

std::shared_ptr<HttpClient>
DefaultHttpClientFactory::CreateHttpClient(const Client::ClientConfiguration& clientConfiguration) const
{
    return std::make_shared<CurlHttpClient>(clientConfiguration);
}

std::shared_ptr<HttpRequest> DefaultHttpClientFactory::CreateHttpRequest(const std::string& uri, HttpMethod method,
                                                                         const IOStreamFactory& streamFactory) const
{
    return CreateHttpRequest(URI(uri), method, streamFactory);
}

std::shared_ptr<HttpRequest> DefaultHttpClientFactory::CreateHttpRequest(const URI& uri, HttpMethod method,
                                                                         const IOStreamFactory& streamFactory) const
{
    auto request = std::make_shared<Standard::StandardHttpRequest>(uri, method);
    request->SetResponseStreamFactory(streamFactory);
    return request;
}

void DefaultHttpClientFactory::InitStaticState()
{
    KIV_LOGSTREAM_DEBUG(DEFAULT_FACTORY_LOG_TAG, "Initializing Http Static State");
    if (s_InitCleanupCurlFlag)
    {
        KIV_LOGSTREAM_DEBUG(DEFAULT_FACTORY_LOG_TAG, "Initializing Curl Http Client");
        CurlHttpClient::InitGlobalState();
    }
    if (s_InstallSigPipeHandler)
        std::signal(SIGPIPE, LogAndSwallowHandler);
}

void DefaultHttpClientFactory::CleanupStaticState()
{
    KIV_LOGSTREAM_DEBUG(DEFAULT_FACTORY_LOG_TAG, "Cleanup Http Static State");
    if (s_InitCleanupCurlFlag)
    {
        KIV_LOGSTREAM_DEBUG(DEFAULT_FACTORY_LOG_TAG, "Cleanup Curl Http Client");
        CurlHttpClient::CleanupGlobalState();
    }
}
} // namespace Http
} // namespace Kiv
