// Both warehouse clients with a call in flight against the fake's stalled answer (also under ThreadSanitizer and
// AddressSanitizer): the count of calls in flight while it lasts, a shutdown that gives up waiting at once and what
// follows it, and the SDK's shutdown of a client still alive.
#include "kiv-zelvane-serverless/ZelvaneServerlessClient.h"
#include "kiv-zelvane/ZelvaneClient.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/Kiv.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"
#include "kiv-zelvane/ZelvaneFakeFixture.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace WarehouseClientShutdownTestHelpers
{
/// One call that the fake answers: its success and error type.
using CallResult = std::pair<bool, int>;

struct ManagementClient
{
    using Client = Kiv::Zelvane::ZelvaneClient;
    static constexpr char SHUTDOWN_LINE[] = "Service client zelvane is shutting down while async tasks are present.";
    static constexpr char LOG_TAG[] = "ZelvaneClient";
    static CallResult Call(const Client& client)
    {
        Kiv::Zelvane::Model::GetClusterCredentialsRequest request;
        request.SetDbUser("alice");
        request.SetClusterIdentifier("zelvane-test");
        auto outcome = client.GetClusterCredentials(request);
        return {outcome.IsSuccess(), static_cast<int>(outcome.GetError().GetErrorType())};
    }
};

struct ServerlessClient
{
    using Client = Kiv::ZelvaneServerless::ZelvaneServerlessClient;
    static constexpr char SHUTDOWN_LINE[] =
        "Service client zelvane-serverless is shutting down while async tasks are present.";
    static constexpr char LOG_TAG[] = "ZelvaneServerlessClient";
    static CallResult Call(const Client& client)
    {
        Kiv::ZelvaneServerless::Model::GetCredentialsRequest request;
        request.SetWorkgroupName("zelvane-wg");
        auto outcome = client.GetCredentials(request);
        return {outcome.IsSuccess(), static_cast<int>(outcome.GetError().GetErrorType())};
    }
};

template <typename Kind> class WarehouseClientShutdown : public CloudTest::ZelvaneFakeFixture
{
protected:
    using Client = typename Kind::Client;

    std::unique_ptr<Client> MakeClient() { return std::make_unique<Client>(staticKeys, config); }
    static void Shutdown(Client& client, int64_t timeoutMs)
    {
        Client::ShutdownSdkClient(static_cast<Kiv::Client::ClientWithAsyncTemplateMethods<Client>*>(&client),
                                  timeoutMs);
    }
    /// Starts a call on another thread and returns once the fake holds its answer back.
    std::future<CallResult> StartStalledCall(const Client& client)
    {
        fake.Control(R"({"command":"role","stallSeconds":1.5})");
        fake.Scenario("stall");
        const int64_t connections = fake.Connections();
        auto call = std::async(std::launch::async, [&client] { return Kind::Call(client); });
        while (client.OperationsInFlight() == 0 || fake.Connections() == connections)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // into the stalled body
        return call;
    }
};

using Kinds = ::testing::Types<ManagementClient, ServerlessClient>;
TYPED_TEST_SUITE(WarehouseClientShutdown, Kinds);
} // namespace WarehouseClientShutdownTestHelpers

using namespace WarehouseClientShutdownTestHelpers;

TYPED_TEST(WarehouseClientShutdown, TheCallIsCountedWhileItsAnswerStalls)
{
    auto client = this->MakeClient();
    auto call = this->StartStalledCall(*client);
    EXPECT_EQ(call.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    EXPECT_EQ(client->OperationsInFlight(), 1u);
    const CallResult result = call.get();
    EXPECT_TRUE(result.first) << result.second;
    EXPECT_EQ(client->OperationsInFlight(), 0u);
}

// A shutdown with time-out 0 does not wait for the stalled call: it logs that calls are still in flight and releases
// what it holds; the call ends without a crash (it keeps its own copies), later calls are refused with 25 and send
// nothing, and a second shutdown returns at once without a word.
TYPED_TEST(WarehouseClientShutdown, AShutdownThatDoesNotWaitLeavesTheSlowCallToEndAlone)
{
    using Kind = TypeParam;
    // One capture for the whole test: the call's thread logs into it until the call has ended.
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
    auto client = this->MakeClient();
    auto call = this->StartStalledCall(*client);
    const auto start = std::chrono::steady_clock::now();
    this->Shutdown(*client, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(log->LinesAt("FATAL", Kind::LOG_TAG, Kind::SHUTDOWN_LINE).size(), 1u);
    EXPECT_FALSE(client->IsInitialized());
    call.get(); // whatever the stopped transfer gave
    EXPECT_EQ(client->OperationsInFlight(), 0u);

    const size_t sent = this->fake.Requests().size();
    const CallResult later = Kind::Call(*client);
    EXPECT_FALSE(later.first);
    EXPECT_EQ(later.second, 25);
    log->Clear();
    const auto again = std::chrono::steady_clock::now();
    this->Shutdown(*client, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(100));
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_EQ(this->fake.Requests().size(), sent);
}

// The SDK's own start and end around a live client: the shutdown terminates it through the component registry.
TYPED_TEST(WarehouseClientShutdown, TheSdksShutdownEndsALiveClient)
{
    using Kind = TypeParam;
    // The fixture started the pipeline and the HTTP layer by hand; here the SDK starts and ends them itself.
    Kiv::Http::CleanupHttp();
    this->CloudTest::PipelineStartup::TearDown();
    Kiv::SDKOptions options;
    Kiv::InitAPI(options);
    auto client = this->MakeClient();
    const CallResult first = Kind::Call(*client);
    EXPECT_TRUE(first.first) << first.second;
    Kiv::ShutdownAPI(options);
    EXPECT_FALSE(client->IsInitialized());
    const CallResult after = Kind::Call(*client);
    EXPECT_FALSE(after.first);
    EXPECT_EQ(after.second, 25);
    EXPECT_EQ(this->fake.Requests().size(), 1u);
    client.reset();
    this->CloudTest::PipelineStartup::SetUp();
    Kiv::Http::InitHttp();
}
