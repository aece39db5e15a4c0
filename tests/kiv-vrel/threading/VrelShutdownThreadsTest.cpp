// The token-service client's shutdown with calls in flight: it waits for a call, and a call outliving the wait ends
// without touching what the shutdown released (under ThreadSanitizer too).
#include "kiv-vrel/VrelClient.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-vrel/VrelClientFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using CloudTest::ScriptedAnswer;
using namespace VrelClientTestHelpers;

TEST_F(VrelClientTest, ShutdownWaitsForACallInFlight)
{
    // The call is held in the HTTP client for 150 ms; the wait (300 ms) outlasts it.
    http->SetOnRequest([](Kiv::Http::HttpRequest&) { std::this_thread::sleep_for(std::chrono::milliseconds(150)); });
    http->Enqueue(ScriptedAnswer::Status(200, kAssumeRoleAnswer));
    auto client = MakeClient();
    auto call = std::async(std::launch::async, [&] { return client->AssumeRole(RoleRequest()); });
    while (http->RequestCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Fatal);
    const auto start = std::chrono::steady_clock::now();
    Kiv::Vrel::VrelClient::ShutdownSdkClient(
        static_cast<Kiv::Client::ClientWithAsyncTemplateMethods<Kiv::Vrel::VrelClient>*>(client.get()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
    EXPECT_TRUE(call.get().IsSuccess());
    EXPECT_TRUE(log->LinesContaining("is shutting down while async tasks are present.").empty());
}

TEST_F(VrelClientTest, ACallOutlivingTheShutdownWaitEndsWithoutACrash)
{
    // The call is admitted, then held before its endpoint resolution while shutdown gives up waiting and releases
    // the client's endpoint provider; the call still resolves, with the copy it took when it was admitted.
    auto gate = std::make_shared<Gate>();
    config.telemetryProvider = std::make_shared<tamsel::components::tracing::TelemetryProvider>(
        Kiv::MakeUnique<tamsel::components::tracing::NoopTracerProvider>("test"),
        Kiv::MakeUnique<GateMeterProvider>("test", telemetry, gate), [] {}, [] {});
    config.requestTimeoutMs = 50;
    http->Enqueue(ScriptedAnswer::Status(200, kAssumeRoleAnswer));
    auto client = MakeClient();
    gate->Arm();
    auto call = std::async(std::launch::async, [&] { return client->AssumeRole(RoleRequest()); });
    gate->WaitEntered();
    {
        CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Fatal);
        Kiv::Vrel::VrelClient::ShutdownSdkClient(
            static_cast<Kiv::Client::ClientWithAsyncTemplateMethods<Kiv::Vrel::VrelClient>*>(client.get()));
        EXPECT_EQ(log->LinesContaining("Service client vrel is shutting down while async tasks are present.").size(),
                  1u);
    }
    gate->Release();
    auto outcome = call.get();
    EXPECT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
    EXPECT_EQ(http->RequestCount(), 1u);
}
