// A test HTTP client factory whose libcurl clients send chosen host:port pairs to loopback fakes (CURLOPT_CONNECT_TO)
// and trust the test CA (CURLOPT_CAINFO): the URL, the Host header and the TLS server name stay the real ones, and no
// name is looked up anywhere but on loopback.
#pragma once

#include "cloud/LoopbackFake.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/http/DefaultHttpClientFactory.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/http/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CloudTest
{
/// One redirection: "host:port" of the URL to the loopback port; an empty host or port matches any.
struct Route
{
    std::string host;
    std::string port;
    uint16_t loopbackPort;

    std::string ConnectTo() const { return host + ":" + port + ":127.0.0.1:" + std::to_string(loopbackPort); }
};

class RoutingCurlHttpClient : public Kiv::Http::CurlHttpClient
{
public:
    RoutingCurlHttpClient(const Kiv::Client::ClientConfiguration& config, const std::vector<Route>& routes)
        : CurlHttpClient(config)
    {
        for (const Route& route : routes)
            m_connectTo = curl_slist_append(m_connectTo, route.ConnectTo().c_str());
    }
    ~RoutingCurlHttpClient() override { curl_slist_free_all(m_connectTo); }

protected:
    void OverrideOptionsOnConnectionHandle(void* connectionHandle) const override
    {
        CURL* handle = static_cast<CURL*>(connectionHandle);
        curl_easy_setopt(handle, CURLOPT_CONNECT_TO, m_connectTo);
        curl_easy_setopt(handle, CURLOPT_CAINFO, m_caFile.c_str());
    }

private:
    curl_slist* m_connectTo = nullptr;
    std::string m_caFile = TestCaFile();
};

class RoutingHttpClientFactory : public Kiv::Http::DefaultHttpClientFactory
{
public:
    explicit RoutingHttpClientFactory(std::vector<Route> routes) : m_routes(std::move(routes)) {}

    std::shared_ptr<Kiv::Http::HttpClient>
    CreateHttpClient(const Kiv::Client::ClientConfiguration& clientConfiguration) const override
    {
        return std::make_shared<RoutingCurlHttpClient>(clientConfiguration, m_routes);
    }

private:
    std::vector<Route> m_routes;
};

/// Installs the routing factory with libcurl's global state for the guard's life, as the SDK's start-up would.
class ScopedRouting
{
public:
    explicit ScopedRouting(std::vector<Route> routes)
    {
        Kiv::Http::SetInitCleanupCurlFlag(true);
        Kiv::Http::SetHttpClientFactory(std::make_shared<RoutingHttpClientFactory>(std::move(routes)));
        Kiv::Http::InitHttp();
    }
    ~ScopedRouting() { Kiv::Http::CleanupHttp(); }
    ScopedRouting(const ScopedRouting&) = delete;
    ScopedRouting& operator=(const ScopedRouting&) = delete;
};
} // namespace CloudTest
