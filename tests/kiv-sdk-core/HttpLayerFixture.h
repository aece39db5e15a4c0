// What the transport tests share: the HTTP layer started as the SDK starts it (curl's global state, the default
// factory), configurations that reach the loopback fakes, requests with an in-memory response body, and the body of a
// response as text.
#pragma once

#include "cloud/LoopbackFake.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/http/DefaultHttpClientFactory.h"
#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace CloudTest
{
/// InitHttp with curl's global state, as the SDK's start-up runs it; CleanupHttp afterwards.
class HttpLayerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kiv::Http::SetInitCleanupCurlFlag(true);
        Kiv::Http::InitHttp();
    }
    void TearDown() override { Kiv::Http::CleanupHttp(); }
};

/// The default configuration (the offline launcher switches the metadata region lookup off) with time-outs that fit
/// a loopback peer, trusting the build tree's test CA.
inline Kiv::Client::ClientConfiguration LoopbackConfiguration()
{
    Kiv::Client::ClientConfiguration config;
    config.connectTimeoutMs = 2000;
    config.requestTimeoutMs = 5000;
    config.caFile = TestCaFile();
    return config;
}

inline std::shared_ptr<Kiv::Http::HttpRequest>
NewRequest(const std::string& uri, Kiv::Http::HttpMethod method = Kiv::Http::HttpMethod::HTTP_GET)
{
    auto request = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(Kiv::Http::URI(uri), method);
    request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    return request;
}

/// Gives the request a body of the text, with its content-length unless told otherwise.
inline void SetBody(Kiv::Http::HttpRequest& request, const std::string& body, bool withLength = true)
{
    request.AddContentBody(std::make_shared<std::stringstream>(body));
    if (withLength)
        request.SetHeaderValue("content-length", std::to_string(body.size()));
}

inline std::string BodyOf(const Kiv::Http::HttpResponse& response)
{
    std::iostream& body = response.GetResponseBody();
    body.seekg(0);
    return std::string(std::istreambuf_iterator<char>(body), std::istreambuf_iterator<char>());
}
} // namespace CloudTest
