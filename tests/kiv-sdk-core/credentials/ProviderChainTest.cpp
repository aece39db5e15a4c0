// The default chain with every source set up at once in a private HOME and the fakes behind the routing factory: the
// environment's keys answer without asking anyone else, a walk asks every provider in order, and the container and
// instance-metadata providers exclude each other.
#include "kiv-sdk-core/auth/DefaultKIVCredentialsProviderChain.h"

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/CredentialsFixture.h"
#include "kiv-sdk-core/RoutingHttpClientFactory.h"
#include "kiv-sdk-core/auth/EnvironmentKIVCredentialsProvider.h"
#include "kiv-sdk-core/auth/GeneralHTTPCredentialsProvider.h"
#include "kiv-sdk-core/auth/InstanceProfileCredentialsProvider.h"
#include "kiv-sdk-core/auth/ProcessCredentialsProvider.h"
#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"
#include "kiv-sdk-core/auth/SSOCredentialsProvider.h"
#include "kiv-sdk-core/auth/VrelAssumeRoleWebIdentityCredentialsProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace provider_chain_test
{
using Kiv::Auth::DefaultKIVCredentialsProviderChain;
using Kiv::Auth::KIVCredentials;

// The chain's providers by class, in order.
std::vector<std::string> Kinds(const DefaultKIVCredentialsProviderChain& chain)
{
    std::vector<std::string> kinds;
    for (const auto& provider : chain.GetProviders())
    {
        const Kiv::Auth::KIVCredentialsProvider& p = *provider;
        if (typeid(p) == typeid(Kiv::Auth::EnvironmentKIVCredentialsProvider))
            kinds.push_back("environment");
        else if (typeid(p) == typeid(Kiv::Auth::ProfileConfigFileKIVCredentialsProvider))
            kinds.push_back("profile");
        else if (typeid(p) == typeid(Kiv::Auth::ProcessCredentialsProvider))
            kinds.push_back("process");
        else if (typeid(p) == typeid(Kiv::Auth::VrelAssumeRoleWebIdentityCredentialsProvider))
            kinds.push_back("web-identity");
        else if (typeid(p) == typeid(Kiv::Auth::SSOCredentialsProvider))
            kinds.push_back("sso");
        else if (typeid(p) == typeid(Kiv::Auth::GeneralHTTPCredentialsProvider))
            kinds.push_back("container");
        else if (typeid(p) == typeid(Kiv::Auth::InstanceProfileCredentialsProvider))
            kinds.push_back("instance");
        else
            kinds.push_back("other");
    }
    return kinds;
}

const std::vector<std::string> FIVE = {"environment", "profile", "process", "web-identity", "sso"};

std::vector<std::string> With(const std::string& last)
{
    std::vector<std::string> kinds = FIVE;
    kinds.push_back(last);
    return kinds;
}

class KivProviderChain : public CloudTest::CredentialsFixture
{
protected:
    void SetUp() override
    {
        CredentialsFixture::SetUp();
        for (const char* secret : {"environment-secret-key", "fake-contix-secret-", "fake-secret-", "fake-sso-secret-",
                                   "process-secret-key"})
            Secret(secret);
    }
};

// One line per set of container and metadata variables: the chain's last provider. Once an instance-profile provider
// made the process-wide metadata client, client configurations ask it for the region: it points at a closed loopback
// port, through the HTTP layer.
TEST_F(KivProviderChain, TheContainerAndTheInstanceProfileProvidersExcludeEachOther)
{
    CloudTest::ScopedEnvironment metadata;
    metadata.Set("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", "http://127.0.0.1:9");
    CloudTest::ScopedRouting http{{}};
    const std::string tokenFile = home.Write("container-token", "token");
    struct Case
    {
        const char* what;
        const char* relativeUri;
        const char* fullUri;
        const char* tokenFile;
        const char* metadataDisabled;
        std::vector<std::string> kinds;
        const char* logged;
    } cases[] = {
        {"a relative URI", "/v2/credentials", "", "", "true", With("container"),
         "Added General HTTP / Contix credentials provider with ur: [/v2/credentials] to the provider chain with an "
         "empty authorization token."},
        {"a relative URI with a token file", "/v2/credentials", "", "TOKEN_FILE", "", With("container"),
         "with a non-empty authorization token."},
        {"an unusable relative URI: no provider in its place", "v2/credentials", "", "", "", FIVE,
         "Unable to create GeneralHTTPCredentialsProvider"},
        {"a token file that does not exist", "/v2/credentials", "", "/nonexistent/token", "", FIVE,
         "Unable to create GeneralHTTPCredentialsProvider"},
        {"a full URI to loopback", "", "http://127.0.0.1:9/creds", "", "", With("container"),
         "with ur: [http://127.0.0.1:9/creds]"},
        {"metadata disabled in capitals", "", "", "", "TRUE", FIVE, ""},
        {"metadata disabled by 1 is not disabled", "", "", "", "1", With("instance"),
         "Added Hostix metadata service credentials provider to the provider chain."},
        {"metadata disabled by yes is not disabled", "", "", "", "yes", With("instance"), ""},
        {"nothing set", "", "", "", "", With("instance"), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log->Clear();
        CloudTest::ScopedEnvironment environment;
        environment.Set("KIV_CONTAINER_CREDENTIALS_RELATIVE_URI", c.relativeUri);
        environment.Set("KIV_CONTAINER_CREDENTIALS_FULL_URI", c.fullUri);
        environment.Set("KIV_CONTAINER_AUTHORIZATION_TOKEN_FILE",
                        std::string(c.tokenFile) == "TOKEN_FILE" ? tokenFile : c.tokenFile);
        environment.Set("KIV_HOSTIX_METADATA_DISABLED", c.metadataDisabled);
        DefaultKIVCredentialsProviderChain chain;
        EXPECT_EQ(Kinds(chain), c.kinds);
        if (*c.logged != '\0')
        {
            EXPECT_TRUE(log->AnyLineContains(c.logged));
        }
        EXPECT_TRUE(log->AnyLineContains("The environment variable value KIV_HOSTIX_METADATA_DISABLED is " +
                                         std::string(c.metadataDisabled)));
    }
}

// Every source is set up; each fake and the script count what reaches them.
class KivProviderChainSources : public KivProviderChain
{
protected:
    void SetUp() override
    {
        KivProviderChain::SetUp();
        const std::string script =
            WriteScript("process", "echo '{\"Version\": 2, \"AccessKeyId\": \"AKPROC\", \"SecretAccessKey\": "
                                   "\"process-secret-key\"}'");
        WriteSharedFiles("[default]\ncredential_process = " + script +
                         "\nsso_session = chain\nsso_account_id = 1\nsso_role_name = r\n"
                         "[sso-session chain]\nsso_region = kv-central-1\nsso_start_url = https://s.example.test/\n");
        home.Write(".kiv/sso/cache/" + std::string("2cf64e447b84b497b2491b7af072a229eefe2651") + ".json", "{}");
        environment.Set("KIV_ROLE_QOX", "qox:role/chain");
        environment.Set("KIV_WEB_IDENTITY_TOKEN_FILE", home.Write("web-token", "web-identity-token"));
        environment.Set("KIV_CONTAINER_CREDENTIALS_RELATIVE_URI", "/v2/credentials/chain");
        environment.Set("KIV_ACCESS_KEY_ID", "AKENVIRONMENT");
        environment.Set("KIV_SECRET_ACCESS_KEY", "environment-secret-key");
        vrel.Scenario("InvalidIdentityToken");
    }

    size_t Calls() const { return vrel.Requests().size() + sso.Requests().size() + contix.Requests().size(); }

    CloudTest::ScopedEnvironment environment;
    CloudTest::LoopbackFake vrel{"vrel", {.tls = true}};
    CloudTest::LoopbackFake sso{"sso", {.tls = true}};
    CloudTest::LoopbackFake contix{"contix"};
    CloudTest::ScopedRouting routing{{{"vrel.kv-central-1.kiv.test", "443", vrel.Port()},
                                      {"", "443", sso.Port()},
                                      {Kiv::EndpointData::kContainerCredentialsIpv4, "80", contix.Port()}}};
};

TEST_F(KivProviderChainSources, TheEnvironmentAnswersAndNoOtherSourceIsAsked)
{
    DefaultKIVCredentialsProviderChain chain;
    EXPECT_EQ(Kinds(chain), With("container"));
    for (int call = 0; call < 3; ++call)
    {
        const KIVCredentials credentials = chain.GetKIVCredentials();
        EXPECT_EQ(credentials.GetKIVAccessKeyId(), "AKENVIRONMENT");
        EXPECT_EQ(credentials.GetKIVSecretKey(), "environment-secret-key");
    }
    EXPECT_EQ(Calls(), 0u);
    EXPECT_EQ(Runs("process"), 0);
}

// Without the environment's keys the next call walks the list from the start: every source is asked once, in order,
// until the container answers; then the container is asked first.
TEST_F(KivProviderChainSources, LosingTheLastGoodProviderWalksTheWholeList)
{
    DefaultKIVCredentialsProviderChain chain;
    EXPECT_EQ(chain.GetKIVCredentials().GetKIVAccessKeyId(), "AKENVIRONMENT");
    environment.Unset("KIV_ACCESS_KEY_ID");
    EXPECT_EQ(chain.GetKIVCredentials().GetKIVAccessKeyId(), "FAKECONTIX1");
    EXPECT_EQ(Runs("process"), 1);
    EXPECT_EQ(vrel.Requests().size(), 4u); // InvalidIdentityToken is retried 3 times
    EXPECT_EQ(sso.Requests().size(), 0u);  // the empty cache file gives no token to present
    EXPECT_TRUE(log->AnyLineContains("SSOBearerTokenProvider is unable to provide a token"));
    EXPECT_EQ(contix.Requests().size(), 1u);

    EXPECT_EQ(chain.GetKIVCredentials().GetKIVAccessKeyId(), "FAKECONTIX1"); // the last good provider, from memory
    EXPECT_EQ(Runs("process"), 1);
    EXPECT_EQ(vrel.Requests().size(), 4u);
    EXPECT_EQ(contix.Requests().size(), 1u);
}

TEST_F(KivProviderChainSources, NoCompleteCredentialsGiveEmptyOnes)
{
    environment.Unset("KIV_ACCESS_KEY_ID");
    environment.Set("KIV_CONTAINER_CREDENTIALS_RELATIVE_URI", "/v2/credentials/other");
    contix.Script("/v2/credentials/other", "[{\"status\": 404, \"repeat\": 10}]");
    DefaultKIVCredentialsProviderChain chain;
    const KIVCredentials credentials = chain.GetKIVCredentials();
    EXPECT_TRUE(credentials.IsEmpty());
    EXPECT_EQ(credentials.GetExpiration(), KIVCredentials::NeverExpires());
}
} // namespace provider_chain_test
