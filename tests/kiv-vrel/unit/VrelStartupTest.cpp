// The token-service client inside the SDK's own start-up and shutdown, as the driver's identity login uses it: twice
// in one process, a start, a role assumption accepted by the token-service fake and a shutdown; a client still alive
// at the shutdown is terminated through the component registry and sends nothing afterwards.
#include "kiv-vrel/VrelClient.h"

#include "cloud/LoopbackFake.h"
#include "kiv-sdk-core/HttpLayerFixture.h"
#include "kiv-sdk-core/Kiv.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/DefaultRetryStrategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VrelStartupTestHelpers
{
constexpr char kStartupAccessKeyId[] = "AKIDSTARTUP";
constexpr char kStartupSecret[] = "startup-vrel-secret";

Kiv::Vrel::Model::AssumeRoleRequest StartupRoleRequest()
{
    Kiv::Vrel::Model::AssumeRoleRequest request;
    request.SetRoleQox("qox:kiv:role/odbc");
    request.SetRoleSessionName("odbc-s");
    return request;
}
} // namespace VrelStartupTestHelpers

using namespace VrelStartupTestHelpers;

TEST(VrelStartup, TwoCyclesOfStartRoleAssumptionAndShutdownAndALiveClientIsTerminated)
{
    CloudTest::LoopbackFake fake{"vrel"};
    fake.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + kStartupAccessKeyId + "\":\"" + kStartupSecret +
                 "\"}}");
    const auto credentials = std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(
        kStartupAccessKeyId, kStartupSecret, "startup-session-token");
    std::unique_ptr<Kiv::Vrel::VrelClient> survivor;
    for (int cycle = 1; cycle <= 2; ++cycle)
    {
        Kiv::SDKOptions options;
        Kiv::InitAPI(options);
        Kiv::Client::ClientConfiguration config = CloudTest::LoopbackConfiguration();
        config.region = "kv-east-1";
        config.endpointOverride = fake.Url();
        config.retryStrategy = std::make_shared<Kiv::Client::DefaultRetryStrategy>(2, 1);
        auto client = std::make_unique<Kiv::Vrel::VrelClient>(credentials, config);
        auto role = client->AssumeRole(StartupRoleRequest());
        ASSERT_TRUE(role.IsSuccess()) << "cycle " << cycle << ": " << role.GetError().GetMessage();
        EXPECT_EQ(role.GetResult().GetCredentials().GetAccessKeyId(),
                  "FAKEASSUMED" + std::to_string(cycle)); // one per call
        if (cycle == 2)
            survivor = std::move(client); // alive at the second shutdown
        else
            client.reset();
        Kiv::ShutdownAPI(options);
    }
    ASSERT_EQ(fake.Requests().size(), 2u);
    auto afterShutdown = survivor->AssumeRole(StartupRoleRequest());
    ASSERT_FALSE(afterShutdown.IsSuccess());
    EXPECT_EQ(static_cast<int>(afterShutdown.GetError().GetErrorType()), 25); // the client was shut down
    EXPECT_EQ(fake.Requests().size(), 2u);                                    // and sent nothing
}
