// The resource client's fetch and its own retry loop.
#include "kiv-sdk-core/internal/KIVHttpResourceClient.h"

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"
#include "kiv-sdk-core/client/KIVError.h"
#include "kiv-sdk-core/client/KIVErrorMarshaller.h"
#include "kiv-sdk-core/client/UserAgent.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/utils/CallDeadline.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include <chrono>
#include <iostream>
#include <iterator>
#include <optional>

namespace Kiv
{
namespace Internal
{
KIVHttpResourceClient::KIVHttpResourceClient(const Client::ClientConfiguration& clientConfiguration, const char* logtag)
    : m_logtag(logtag), m_userAgent(Client::ComputeUserAgentString(&clientConfiguration)),
      m_retryStrategy(clientConfiguration.retryStrategy ? clientConfiguration.retryStrategy
                                                        : clientConfiguration.providerFactories.retryStrategyCreateFn())
{
    KIV_LOGSTREAM_INFO(m_logtag.c_str(), "Creating KIVHttpResourceClient with max connections "
                                             << clientConfiguration.maxConnections << " and scheme "
                                             << Http::SchemeMapper::ToString(clientConfiguration.scheme));
    m_httpClient = Http::CreateHttpClient(clientConfiguration);
}

KIVHttpResourceClient::~KIVHttpResourceClient() = default;

Client::ClientConfiguration KIVHttpResourceClient::MakeDefaultHttpResourceClientConfiguration(const char*)
{
    Client::ClientConfiguration config;
    config.maxConnections = 2;
    config.scheme = Http::Scheme::HTTP;
    config.proxyHost = "";
    config.proxyUserName = "";
    config.proxyPassword = "";
    config.proxyPort = 0;
    config.connectTimeoutMs = 1000;
    config.requestTimeoutMs = 1000;
    config.retryStrategy = std::make_shared<Client::DefaultRetryStrategy>(1, 1000);
    return config;
}

std::string KIVHttpResourceClient::GetResource(const char* endpoint, const char* resourcePath,
                                               const char* authToken) const
{
    return GetResourceWithKIVWebServiceResult(endpoint, resourcePath, authToken).GetPayload();
}

NorviaWebServiceResult<std::string>
KIVHttpResourceClient::GetResourceWithKIVWebServiceResult(const char* endpoint, const char* resourcePath,
                                                          const char* authToken) const
{
    std::string uri = endpoint;
    if (resourcePath != nullptr)
        uri += resourcePath;
    std::shared_ptr<Http::HttpRequest> request =
        Http::CreateHttpRequest(uri, Http::HttpMethod::HTTP_GET, Utils::Stream::DefaultResponseStreamFactoryMethod);
    if (request)
    {
        request->SetHeaderValue(Http::USER_AGENT_HEADER, m_userAgent);
        if (authToken != nullptr)
            request->SetHeaderValue(Http::KIV_AUTHORIZATION_HEADER, authToken);
    }
    return GetResourceWithKIVWebServiceResult(request);
}

NorviaWebServiceResult<std::string>
KIVHttpResourceClient::GetResourceWithKIVWebServiceResult(const std::shared_ptr<Http::HttpRequest>& httpRequest) const
{
    // Without an installed HTTP client factory there is neither a request nor a client.
    if (httpRequest)
        KIV_LOGSTREAM_TRACE(m_logtag.c_str(),
                            "Retrieving credentials from " << httpRequest->GetUri().GetURIString(true));
    if (!m_httpClient || !httpRequest)
    {
        KIV_LOGSTREAM_FATAL(m_logtag.c_str(), "Unable to get a response: missing http client!");
        return {};
    }

    for (long retries = 0;; ++retries)
    {
        std::shared_ptr<Http::HttpResponse> response = m_httpClient->MakeRequest(httpRequest, nullptr, nullptr);
        if (!response)
        {
            KIV_LOGSTREAM_FATAL(m_logtag.c_str(), "Unable to get a response: http client returned a nullptr!");
            return {std::string(), {}, static_cast<Http::HttpResponseCode>(444)};
        }

        if (response->GetResponseCode() == Http::HttpResponseCode::OK)
        {
            std::iostream& body = response->GetResponseBody();
            std::string payload((std::istreambuf_iterator<char>(body)), std::istreambuf_iterator<char>());
            return {payload, response->GetHeaders(), Http::HttpResponseCode::OK};
        }

        Client::KIVError<Client::CoreErrors> error;
        if (response->HasClientError() || response->GetResponseCode() == Http::HttpResponseCode::REQUEST_NOT_MADE)
        {
            KIV_LOGSTREAM_ERROR(m_logtag.c_str(), "Http request to retrieve credentials failed");
            error = Client::KIVError<Client::CoreErrors>(Client::CoreErrors::NETWORK_CONNECTION,
                                                         Client::RetryableType::RETRYABLE);
            error.SetResponseCode(Http::HttpResponseCode::REQUEST_NOT_MADE);
        }
        else if (m_errorMarshaller && response->GetResponseBody().tellp() > 0)
        {
            error = m_errorMarshaller->Marshall(*response);
        }
        else
        {
            KIV_LOGSTREAM_ERROR(m_logtag.c_str(), "Http request to retrieve credentials failed with error code "
                                                      << static_cast<int>(response->GetResponseCode()));
            error = Client::CoreErrorsMapper::GetErrorForHttpResponseCode(response->GetResponseCode());
        }

        const long sleepMillis = m_retryStrategy->CalculateDelayBeforeNextRetry(error, retries);
        // A caller's deadline ends the retries when no time would be left after the wait.
        const std::optional<int64_t> left = Utils::ScopedCallDeadline::MillisecondsLeft();
        if (!m_retryStrategy->ShouldRetry(error, retries) || (left && *left <= sleepMillis))
        {
            KIV_LOGSTREAM_ERROR(m_logtag.c_str(),
                                "Can not retrieve resource from " << httpRequest->GetUri().GetURIString(true));
            return {std::string(), response->GetHeaders(), error.GetResponseCode()};
        }
        KIV_LOGSTREAM_WARN(m_logtag.c_str(),
                           "Request failed, now waiting " << sleepMillis << " ms before attempting again.");
        m_httpClient->RetryRequestSleep(std::chrono::milliseconds(sleepMillis));
        // The failed attempt read the body to its end: the retry sends it again from its start.
        if (const std::shared_ptr<std::iostream>& body = httpRequest->GetContentBody())
        {
            body->clear();
            body->seekg(0);
        }
    }
}
} // namespace Internal
} // namespace Kiv
