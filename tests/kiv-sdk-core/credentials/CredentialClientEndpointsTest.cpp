// The host names the web-identity and single-sign-on clients build from a scheme and a region, the country
// partition's suffix included, and the readers of their answers.
#include "kiv-sdk-core/internal/SSOCredentialsClient.h"
#include "kiv-sdk-core/internal/VrelCredentialsClient.h"

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/CredentialsFixture.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"

#include <gtest/gtest.h>

#include <string>

namespace credential_client_endpoints_test
{
using Kiv::Internal::SSOCredentialsClient;
using Kiv::Internal::VrelCredentialsClient;

// Checks the text that goes out and the text that comes in without sending a request. The first
// test builds both clients from a configuration and compares the endpoint strings their getters
// return. The other two hand literal answers to the static readers, ReadAnswer for XML and
// ReadCreateTokenAnswer for JSON, and look at the fields of the result. Unusable input is expected
// to give empty or default fields, so a caller has to look at the fields to learn whether anything
// was read.
class KivCredentialClientEndpoints : public CloudTest::CredentialsFixture
{
};

// One line per region and scheme: the three endpoints.
TEST_F(KivCredentialClientEndpoints, JoinTheRegionTheDomainAndThePartitionSuffix)
{
    const std::string domain = Kiv::EndpointData::kPublicServiceDomain;
    // The suffix follows the domain directly, with nothing put in between, so any separator has to
    // be part of the constants.
    const std::string nation = domain + Kiv::EndpointData::kNationPartitionSuffix;
    struct Case
    {
        std::string region;
        Kiv::Http::Scheme scheme;
        std::string vrel;
        std::string portal;
        std::string oidc;
    } cases[] = {
        {"kv-central-1", Kiv::Http::Scheme::HTTPS, "https://vrel.kv-central-1." + domain,
         "https://portal.signon.kv-central-1." + domain + "/federation/credentials",
         "https://oidc.signon.kv-central-1." + domain + "/token"},
        {Kiv::EndpointData::kNationRegionNorth, Kiv::Http::Scheme::HTTPS,
         "https://vrel." + std::string(Kiv::EndpointData::kNationRegionNorth) + "." + nation,
         "https://portal.signon." + std::string(Kiv::EndpointData::kNationRegionNorth) + "." + nation +
             "/federation/credentials",
         "https://oidc.signon." + std::string(Kiv::EndpointData::kNationRegionNorth) + "." + nation + "/token"},
        {Kiv::EndpointData::kNationRegionWest, Kiv::Http::Scheme::HTTP,
         "http://vrel." + std::string(Kiv::EndpointData::kNationRegionWest) + "." + nation,
         "http://portal.signon." + std::string(Kiv::EndpointData::kNationRegionWest) + "." + nation +
             "/federation/credentials",
         "http://oidc.signon." + std::string(Kiv::EndpointData::kNationRegionWest) + "." + nation + "/token"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.region);
        Kiv::Client::ClientConfiguration config;
        config.scheme = c.scheme;
        config.region = c.region;
        EXPECT_EQ(VrelCredentialsClient(config).GetEndpoint(), c.vrel);
        config.scheme = Kiv::Http::Scheme::HTTPS; // the single-sign-on client takes its scheme apart
        SSOCredentialsClient sso(config, c.scheme, c.region);
        EXPECT_EQ(sso.GetEndpoint(), c.portal);
        EXPECT_EQ(sso.GetOidcEndpoint(), c.oidc);
    }
}

// One line per token-service answer: what the web-identity reader takes from it.
TEST_F(KivCredentialClientEndpoints, TheWebIdentityReaderFindsTheResultAsRootOrChild)
{
    struct Case
    {
        const char* what;
        const char* body;
        const char* accessKeyId;
        // True only for the first row, whose date stands between line breaks and spaces, so the
        // reader must cope with white space around the value.
        bool expirationRead;
    } cases[] = {
        {"the response element around the result",
         "<AssumeRoleWithWebIdentityResponse><AssumeRoleWithWebIdentityResult><Credentials><AccessKeyId>A1"
         "</AccessKeyId><Expiration>\n 2030-01-01T00:00:00Z \n</Expiration></Credentials>"
         "</AssumeRoleWithWebIdentityResult></AssumeRoleWithWebIdentityResponse>",
         "A1", true},
        {"the result element as the root",
         "<AssumeRoleWithWebIdentityResult><Credentials><AccessKeyId>A2</AccessKeyId></Credentials>"
         "</AssumeRoleWithWebIdentityResult>",
         "A2", false},
        {"another result",
         "<AssumeRoleResponse><AssumeRoleResult><Credentials><AccessKeyId>A3</AccessKeyId>"
         "</Credentials></AssumeRoleResult></AssumeRoleResponse>",
         "", false},
        {"not XML", "{\"AccessKeyId\": \"A4\"}", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Kiv::Auth::KIVCredentials creds = VrelCredentialsClient::ReadAnswer(c.body).creds;
        EXPECT_EQ(creds.GetKIVAccessKeyId(), c.accessKeyId);
        // 1893456000000 is 2030-01-01T00:00:00Z in milliseconds since 1970. Comparing the equality
        // with the flag checks both directions: the first row must give this date, the others must
        // not.
        EXPECT_EQ(creds.GetExpiration() == Kiv::Utils::DateTime(1893456000000LL), c.expirationRead);
        // Credentials without a readable expiration count as never expiring. This holds for "A2",
        // which has a key, and also for the rows that give no key, so an unlimited expiration
        // doesn't prove that credentials were found.
        if (!c.expirationRead)
        {
            EXPECT_EQ(creds.GetExpiration(), Kiv::Auth::KIVCredentials::NeverExpires());
        }
    }
}

// A refresh request leaves out its empty fields; the reader keeps the fields it finds.
TEST_F(KivCredentialClientEndpoints, TheTokenAnswerReaderKeepsWhatItFinds)
{
    const Kiv::Internal::SSOCreateTokenResult full = SSOCredentialsClient::ReadCreateTokenAnswer(
        "{\"accessToken\": \"a\", \"tokenType\": \"Bearer\", \"expiresIn\": 28800, \"idToken\": \"i\", "
        "\"refreshToken\": \"r\"}");
    EXPECT_EQ(full.accessToken, "a");
    EXPECT_EQ(full.tokenType, "Bearer");
    EXPECT_EQ(full.expiresIn, 28800);
    EXPECT_EQ(full.idToken, "i");
    EXPECT_EQ(full.refreshToken, "r");
    // Fields absent from the answer stay at an empty string or 0, so a missing "expiresIn" looks
    // the same as one sent as 0.
    const Kiv::Internal::SSOCreateTokenResult partial =
        SSOCredentialsClient::ReadCreateTokenAnswer("{\"accessToken\": \"a\"}");
    EXPECT_EQ(partial.refreshToken, "");
    EXPECT_EQ(partial.expiresIn, 0);
    // Text that doesn't parse gives a result with an empty access token, not an exception.
    EXPECT_EQ(SSOCredentialsClient::ReadCreateTokenAnswer("not json").accessToken, "");
}
} // namespace credential_client_endpoints_test
