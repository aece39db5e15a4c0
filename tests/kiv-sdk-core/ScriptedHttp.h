// The no-network HTTP doubles of the cloud unit tests: a client that answers from a script of queued responses and
// records every request it is given, a factory that hands that client out and makes standard requests, and a guard
// that installs the factory as the process-wide one for a scope.
#pragma once

#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/http/standard/StandardHttpResponse.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <istream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace CloudTest
{
/// One scripted answer: a status with headers and body, or a client-side failure without status.
struct ScriptedAnswer
{
    Kiv::Http::HttpResponseCode status = Kiv::Http::HttpResponseCode::OK;
    Kiv::Http::HeaderValueCollection headers;
    std::string body;
    bool clientError = false;
    Kiv::Client::CoreErrors clientErrorType = Kiv::Client::CoreErrors::NETWORK_CONNECTION;
    std::string clientErrorMessage;

    static ScriptedAnswer Status(int status, std::string body = "", Kiv::Http::HeaderValueCollection headers = {})
    {
        ScriptedAnswer answer;
        answer.status = static_cast<Kiv::Http::HttpResponseCode>(status);
        answer.body = std::move(body);
        answer.headers = std::move(headers);
        return answer;
    }

    static ScriptedAnswer ClientError(Kiv::Client::CoreErrors type, std::string message)
    {
        ScriptedAnswer answer;
        answer.status = Kiv::Http::HttpResponseCode::REQUEST_NOT_MADE;
        answer.clientError = true;
        answer.clientErrorType = type;
        answer.clientErrorMessage = std::move(message);
        return answer;
    }
};

/// What a request looked like when it was sent; the request object itself is kept too.
struct RecordedRequest
{
    Kiv::Http::HttpMethod method = Kiv::Http::HttpMethod::HTTP_GET;
    std::string uri;
    Kiv::Http::HeaderValueCollection headers;
    std::string body;
    std::shared_ptr<Kiv::Http::HttpRequest> request;
};

class ScriptedHttpClient : public Kiv::Http::HttpClient
{
public:
    void Enqueue(ScriptedAnswer answer)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_answers.push_back(std::move(answer));
    }

    /// Called with every request before it is answered (fault injection: disable processing, change the script).
    void SetOnRequest(std::function<void(Kiv::Http::HttpRequest&)> onRequest)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_onRequest = std::move(onRequest);
    }

    /// The next scripted answer; with an empty script a client error NETWORK_CONNECTION "no scripted answer left".
    /// The request body is read for the record and rewound.
    std::shared_ptr<Kiv::Http::HttpResponse> MakeRequest(const std::shared_ptr<Kiv::Http::HttpRequest>& request,
                                                         Kiv::Utils::RateLimits::RateLimiterInterface*,
                                                         Kiv::Utils::RateLimits::RateLimiterInterface*) const override
    {
        std::function<void(Kiv::Http::HttpRequest&)> onRequest;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            onRequest = m_onRequest;
        }
        if (onRequest)
            onRequest(*request);

        RecordedRequest record{request->GetMethod(), request->GetUri().GetURIString(true), request->GetHeaders(),
                               ReadAndRewind(request->GetContentBody()), request};
        ScriptedAnswer answer =
            ScriptedAnswer::ClientError(Kiv::Client::CoreErrors::NETWORK_CONNECTION, "no scripted answer left");
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_requests.push_back(std::move(record));
            if (!m_answers.empty())
            {
                answer = std::move(m_answers.front());
                m_answers.pop_front();
            }
        }

        if (!request->GetResponseStreamFactory())
            request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
        auto response = std::make_shared<Kiv::Http::Standard::StandardHttpResponse>(request);
        if (answer.clientError)
        {
            response->SetClientErrorType(answer.clientErrorType);
            response->SetClientErrorMessage(answer.clientErrorMessage);
            return response;
        }
        response->SetResponseCode(answer.status);
        for (const auto& [name, value] : answer.headers)
            response->AddHeader(name, value);
        response->GetResponseBody() << answer.body;
        return response;
    }

    std::vector<RecordedRequest> Requests() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }

    size_t RequestCount() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests.size();
    }

    size_t PendingAnswers() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_answers.size();
    }

private:
    static std::string ReadAndRewind(const std::shared_ptr<std::iostream>& body)
    {
        if (!body)
            return std::string();
        body->clear();
        body->seekg(0);
        std::string text((std::istreambuf_iterator<char>(*body)), std::istreambuf_iterator<char>());
        body->clear();
        body->seekg(0);
        return text;
    }

    mutable std::mutex m_lock;
    mutable std::deque<ScriptedAnswer> m_answers;
    mutable std::vector<RecordedRequest> m_requests;
    std::function<void(Kiv::Http::HttpRequest&)> m_onRequest;
};

/// Hands out one scripted client (or none, to inject a failed client creation) and makes standard requests.
class ScriptedHttpClientFactory : public Kiv::Http::HttpClientFactory
{
public:
    explicit ScriptedHttpClientFactory(
        std::shared_ptr<ScriptedHttpClient> client = std::make_shared<ScriptedHttpClient>())
        : m_client(std::move(client))
    {
    }

    std::shared_ptr<Kiv::Http::HttpClient> CreateHttpClient(const Kiv::Client::ClientConfiguration&) const override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_clientsCreated;
        return m_client;
    }

    std::shared_ptr<Kiv::Http::HttpRequest> CreateHttpRequest(const std::string& uri, Kiv::Http::HttpMethod method,
                                                              const Kiv::IOStreamFactory& streamFactory) const override
    {
        return CreateHttpRequest(Kiv::Http::URI(uri), method, streamFactory);
    }

    std::shared_ptr<Kiv::Http::HttpRequest> CreateHttpRequest(const Kiv::Http::URI& uri, Kiv::Http::HttpMethod method,
                                                              const Kiv::IOStreamFactory& streamFactory) const override
    {
        auto request = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(uri, method);
        request->SetResponseStreamFactory(streamFactory);
        return request;
    }

    void InitStaticState() override { ++m_initCalls; }
    void CleanupStaticState() override { ++m_cleanupCalls; }

    /// The client every CreateHttpClient returns; null makes it return an empty pointer.
    const std::shared_ptr<ScriptedHttpClient>& Client() const { return m_client; }
    int ClientsCreated() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_clientsCreated;
    }
    int InitCalls() const { return m_initCalls; }
    int CleanupCalls() const { return m_cleanupCalls; }

private:
    std::shared_ptr<ScriptedHttpClient> m_client;
    mutable std::mutex m_lock;
    mutable int m_clientsCreated = 0;
    int m_initCalls = 0;
    int m_cleanupCalls = 0;
};

/// Installs a factory in the process-wide slot for its life and puts the previous one back afterwards.
class ScopedHttpClientFactory
{
public:
    explicit ScopedHttpClientFactory(std::shared_ptr<Kiv::Http::HttpClientFactory> factory)
        : m_previous(std::exchange(Kiv::Http::GetHttpClientFactory(), std::move(factory)))
    {
    }
    ~ScopedHttpClientFactory() { Kiv::Http::GetHttpClientFactory() = std::move(m_previous); }
    ScopedHttpClientFactory(const ScopedHttpClientFactory&) = delete;
    ScopedHttpClientFactory& operator=(const ScopedHttpClientFactory&) = delete;

private:
    std::shared_ptr<Kiv::Http::HttpClientFactory> m_previous;
};
} // namespace CloudTest
