// One process from start to end: the SDK starts, the default chain finds the keys of the private HOME's credentials
// file, a role assumption signed with them is accepted by the token-service fake (which checks the signature), the
// temporary credentials come back, and the SDK stops; no secret reaches the log.
#include "kiv-sdk-core/Kiv.h"
#include "kiv-sdk-core/auth/DefaultKIVCredentialsProviderChain.h"
#include "kiv-vrel/VrelClient.h"
#include "kiv-vrel/model/AssumeRoleRequest.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/HttpLayerFixture.h"
#include "kiv-sdk-core/PrivateHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace end_to_end_test
{
// Key pair shared by both sides of the test: it is written to the credentials file for the chain
// to find and given to the fake for checking the signature. The signed call succeeds only if the
// pair survives the way through file, chain and signer unchanged. The log system outlives the SDK,
// so the log is searched after shutdown, when the lines written while stopping are there too.
const char* const ACCESS_KEY_ID = "AKENDTOEND0001";
const char* const SECRET = "end-to-end-secret-key-0001";

TEST(KivCredentialsEndToEnd, TheDefaultChainSignsARoleAssumptionWithTheCredentialsFile)
{
    CloudTest::PrivateHome home;
    // Keeps the host metadata service out of the lookup, so the keys can't come from there.
    home.Environment().Set("KIV_HOSTIX_METADATA_DISABLED", "true");
    home.Write(".kiv/credentials", std::string("[default]\nkiv_access_key_id = ") + ACCESS_KEY_ID +
                                       "\nkiv_secret_access_key = " + SECRET + "\n");
    home.Write(".kiv/config", "[default]\nregion = kv-central-1\n");
    CloudTest::LoopbackFake fake("vrel");
    fake.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + ACCESS_KEY_ID + "\":\"" + SECRET + "\"}}");

    auto logSystem = std::make_shared<CloudTest::CapturingLogSystem>();
    Kiv::SDKOptions options;
    // The most detailed level gives the search for secrets at the end the most lines to catch a
    // leak in.
    options.loggingOptions.logLevel = Kiv::Utils::Logging::LogLevel::Trace;
    options.loggingOptions.logSystemFn = [logSystem] { return logSystem; };
    Kiv::InitAPI(options);
    {
        // The inner block destroys the client and the chain before ShutdownAPI runs.
        auto chain = std::make_shared<Kiv::Auth::DefaultKIVCredentialsProviderChain>();
        EXPECT_EQ(chain->GetKIVCredentials().GetKIVAccessKeyId(), ACCESS_KEY_ID);

        Kiv::Client::ClientConfiguration config = CloudTest::LoopbackConfiguration();
        config.region = "kv-central-1";
        config.endpointOverride = fake.Url();
        Kiv::Vrel::VrelClient client(chain, config);
        Kiv::Vrel::Model::AssumeRoleRequest request;
        request.SetRoleQox("qox:kiv:role/odbc");
        request.SetRoleSessionName("end-to-end");
        auto outcome = client.AssumeRole(request);
        ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
        // rfind with position 0 matches only at the start, so this is a prefix test; the rest of
        // the value is left open.
        EXPECT_EQ(outcome.GetResult().GetCredentials().GetAccessKeyId().rfind("FAKEASSUMED", 0), 0u);
        EXPECT_EQ(outcome.GetResult().GetCredentials().GetSecretAccessKey().rfind("fake-secret-", 0), 0u);
        EXPECT_EQ(outcome.GetResult().GetCredentials().GetSessionToken().rfind("fake-token-", 0), 0u);

        const auto requests = fake.Requests();
        // Reading the keys from the file sends nothing to the fake, so the role assumption is the
        // single request.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].verdict, "AssumeRole"); // signed, and the signature checked out
        ASSERT_EQ(requests[0].HeaderValues("Authorization").size(), 1u);
        EXPECT_NE(requests[0].HeaderValues("Authorization")[0].find(std::string("Credential=") + ACCESS_KEY_ID),
                  std::string::npos);
    }
    Kiv::ShutdownAPI(options);
    EXPECT_EQ(Kiv::GetInitCount(), 0u);
    // Without this check an empty log would pass the search below without proving anything.
    EXPECT_FALSE(logSystem->Lines().empty());
    // The two prefixes stand for the temporary secret and token, whose full values aren't fixed
    // here.
    for (const char* secret : {SECRET, "fake-secret-", "fake-token-"})
        EXPECT_FALSE(logSystem->AnyLineContains(secret)) << secret;
}
} // namespace end_to_end_test
