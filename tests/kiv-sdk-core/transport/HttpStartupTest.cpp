// HTTP support's start-up and clean-up: curl's global state once, the installed factory, and the metadata client
// that a factory change re-creates.
#include "kiv-sdk-core/http/DefaultHttpClientFactory.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/ScopedEnvironment.h"
#include "kiv-sdk-core/ScriptedHttp.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/http/curl/CurlHttpClient.h"
#include "kiv-sdk-core/internal/HostixMetadataClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace http_startup_test
{
TEST(KivHttpStartup, InitHttpTwiceInitialisesCurlOnce)
{
    CloudTest::ScopedCapturingLog log;
    Kiv::Http::SetInitCleanupCurlFlag(true);
    Kiv::Http::InitHttp();
    Kiv::Http::InitHttp();
    EXPECT_EQ(log->LinesContaining("Initializing Http Static State").size(), 2u);
    EXPECT_EQ(log->LinesContaining("Initializing Curl library with version: ").size(), 1u);
    auto factory = Kiv::Http::GetHttpClientFactory();
    ASSERT_NE(dynamic_cast<Kiv::Http::DefaultHttpClientFactory*>(factory.get()), nullptr);
    EXPECT_NE(
        dynamic_cast<Kiv::Http::CurlHttpClient*>(factory->CreateHttpClient(Kiv::Client::ClientConfiguration()).get()),
        nullptr);

    Kiv::Http::CleanupHttp();
    EXPECT_EQ(Kiv::Http::GetHttpClientFactory(), nullptr);
    EXPECT_EQ(log->LinesContaining("Cleanup Curl Http Client").size(), 1u);
    Kiv::Http::CleanupHttp(); // nothing installed: nothing happens
    EXPECT_EQ(log->LinesContaining("Cleanup Http Static State").size(), 1u);
}

TEST(KivHttpStartup, AFactoryChangeRecreatesOnlyAnExistingMetadataClient)
{
    CloudTest::ScopedEnvironment environment;
    environment.Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", "http://127.0.0.1:9");
    Kiv::Http::InitHttp();

    auto scripted = std::make_shared<CloudTest::ScriptedHttpClientFactory>();
    Kiv::Http::SetHttpClientFactory(scripted);
    EXPECT_EQ(Kiv::Internal::GetHostixMetadataClient(), nullptr); // none existed, none is made
    EXPECT_EQ(scripted->ClientsCreated(), 0);
    Kiv::Http::InitHttp(); // keeps the installed factory and runs its set-up
    EXPECT_EQ(Kiv::Http::GetHttpClientFactory(), scripted);
    EXPECT_EQ(scripted->InitCalls(), 1);

    Kiv::Internal::InitHostixMetadataClient();
    auto before = Kiv::Internal::GetHostixMetadataClient();
    ASSERT_NE(before, nullptr);
    auto replacement = std::make_shared<CloudTest::ScriptedHttpClientFactory>();
    Kiv::Http::SetHttpClientFactory(replacement);
    EXPECT_EQ(scripted->CleanupCalls(), 1);
    auto after = Kiv::Internal::GetHostixMetadataClient();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(replacement->ClientsCreated(), 1); // the new client's HTTP client comes from the new factory
    EXPECT_EQ(replacement->InitCalls(), 0);      // until the next InitHttp

    Kiv::Http::CleanupHttp();
    EXPECT_EQ(Kiv::Internal::GetHostixMetadataClient(), nullptr);
}

TEST(KivHttpStartup, TheSigPipeSwitchInstallsAHandlerThatSwallowsTheSignal)
{
    Kiv::Http::SetInstallSigPipeHandlerFlag(true);
    Kiv::Http::InitHttp();
    struct sigaction current = {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, &Kiv::Http::LogAndSwallowHandler);
    EXPECT_EQ(raise(SIGPIPE), 0); // the process goes on
    Kiv::Http::CleanupHttp();
}
} // namespace http_startup_test
