// The management client through libcurl, the real signer and the test CA against the warehouse fake over HTTPS, which
// checks every signature: the four driver operations with the fake's values and the exact form bodies it saw, signed
// with long-term and with temporary keys, and the service's error answer.
#include "kiv-zelvane/ZelvaneClient.h"

#include "kiv-zelvane/ZelvaneErrors.h"
#include "kiv-zelvane/ZelvaneFakeFixture.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kiv::Zelvane::ZelvaneClient;
using Kiv::Zelvane::ZelvaneErrors;
using namespace Kiv::Zelvane::Model;

namespace ZelvaneFakeTestHelpers
{
class ZelvaneFakeTest : public CloudTest::ZelvaneFakeFixture
{
protected:
    // The keys are a parameter because the tests sign with different ones, while the config is the
    // fixture's, which leads to the fake and sets the region kv-central-1.
    std::unique_ptr<ZelvaneClient> MakeClient(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& keys)
    {
        return std::make_unique<ZelvaneClient>(keys, config);
    }
};
} // namespace ZelvaneFakeTestHelpers

using namespace ZelvaneFakeTestHelpers;

TEST_F(ZelvaneFakeTest, TheFourOperationsReturnTheFakesValuesWithEitherKindOfKey)
{
    // The profile is given to the fake once, before the loop. Both rounds read it, so it has to
    // outlive the Reset at the start of each.
    fake.Control(R"({"command":"role","profiles":{"p1":{"DbUser":"u1","Port":5439}}})");
    for (const auto& keys : {staticKeys, temporaryKeys})
    {
        SCOPED_TRACE(keys == staticKeys ? "long-term key" : "temporary key");
        // Empties the fake's request log, so that the exact list of verdicts at the end of the
        // round holds this round's four calls only.
        fake.Reset();
        auto client = MakeClient(keys);

        DescribeAuthenticationProfilesRequest profiles;
        profiles.SetAuthenticationProfileName("p1");
        auto profilesOutcome = client->DescribeAuthenticationProfiles(profiles);
        ASSERT_TRUE(profilesOutcome.IsSuccess()) << profilesOutcome.GetError().GetMessage();
        ASSERT_EQ(profilesOutcome.GetResult().GetAuthenticationProfiles().size(), 1u);
        // The comparison is exact to the blank: the profile was given without spaces, and the fake
        // returns it with one after each colon and comma.
        EXPECT_EQ(profilesOutcome.GetResult().GetAuthenticationProfiles()[0].GetAuthenticationProfileContent(),
                  R"({"DbUser": "u1", "Port": 5439})");

        DescribeClustersRequest clusters;
        clusters.SetClusterIdentifier("zelvane-test");
        auto clustersOutcome = client->DescribeClusters(clusters);
        ASSERT_TRUE(clustersOutcome.IsSuccess()) << clustersOutcome.GetError().GetMessage();
        ASSERT_EQ(clustersOutcome.GetResult().GetClusters().size(), 1u);
        EXPECT_EQ(clustersOutcome.GetResult().GetClusters()[0].GetEndpoint().GetAddress(), "localhost");
        EXPECT_EQ(clustersOutcome.GetResult().GetClusters()[0].GetEndpoint().GetPort(), 5439);
        // Only the presence of a request id is checked, not its value.
        EXPECT_FALSE(clustersOutcome.GetResult().GetResponseMetadata().GetRequestId().empty());

        GetClusterCredentialsRequest credentials;
        credentials.SetDbUser("alice");
        credentials.SetClusterIdentifier("zelvane-test");
        credentials.SetAutoCreate(false);
        auto credentialsOutcome = client->GetClusterCredentials(credentials);
        ASSERT_TRUE(credentialsOutcome.IsSuccess()) << credentialsOutcome.GetError().GetMessage();

        GetClusterCredentialsWithKelmRequest kelm;
        kelm.SetClusterIdentifier("zelvane-test");
        kelm.SetDurationSeconds(900);
        auto kelmOutcome = client->GetClusterCredentialsWithKelm(kelm);
        ASSERT_TRUE(kelmOutcome.IsSuccess()) << kelmOutcome.GetError().GetMessage();

        // The values are the ones the fake issued, the password with its "&" and "<" read back from the XML.
        auto issued = Issued();
        // The index below counts back from the end with an unsigned size, so fewer than two
        // entries would wrap around. The assertion stops the test before that.
        ASSERT_GE(issued.size(), 2u);
        // The entries are in the order of issue, so the last two belong to the two credential
        // calls just made. Counting from the end works even if entries of an earlier round are
        // still there: with four entries these are indices 2 and 3.
        const auto& issuedCredentials = issued[issued.size() - 2];
        const auto& issuedKelm = issued[issued.size() - 1];
        EXPECT_EQ(credentialsOutcome.GetResult().GetDbUser(), "alice");
        EXPECT_EQ(credentialsOutcome.GetResult().GetDbPassword(), issuedCredentials.View().GetString("dbPassword"));
        // A match at position 0 only, so the password must begin with the two characters that have
        // to be escaped in XML. This makes the comparison above a real test of unescaping.
        EXPECT_EQ(credentialsOutcome.GetResult().GetDbPassword().rfind("Zv&<", 0), 0u);
        // The parsed time is written back in the fake's own format, so the two can be compared as
        // texts, in whole seconds.
        EXPECT_EQ(credentialsOutcome.GetResult().GetExpiration().ToGmtString("%Y-%m-%dT%H:%M:%SZ"),
                  issuedCredentials.View().GetString("expiration"));
        // The user is made from the id of the key that signed the request, so it differs between
        // the rounds: "kelm:AKIDFAKEZELVANE" and then "kelm:ASIAFAKEZELVANE".
        EXPECT_EQ(kelmOutcome.GetResult().GetDbUser(),
                  std::string("kelm:") + (keys == staticKeys ? STATIC_KEY_ID : TEMPORARY_KEY_ID));
        EXPECT_EQ(kelmOutcome.GetResult().GetDbPassword(), issuedKelm.View().GetString("dbPassword"));
        // The next refresh comes 300000 ms, or five minutes, before the expiration. Comparing the
        // difference keeps the test independent of the clock.
        EXPECT_EQ(kelmOutcome.GetResult().GetExpiration().Millis() -
                      kelmOutcome.GetResult().GetNextRefreshTime().Millis(),
                  300000);

        // Every request passed the signature check, scoped to "zelvane" and carrying the session token with the
        // temporary key only.
        EXPECT_EQ(Verdicts(), (std::vector<std::string>{"DescribeAuthenticationProfiles", "DescribeClusters",
                                                        "GetClusterCredentials", "GetClusterCredentialsWithKelm"}));
        for (const auto& request : fake.Requests())
        {
            EXPECT_TRUE(request.tls);
            EXPECT_EQ(request.signingService, "zelvane");
            EXPECT_EQ(request.signingRegion, "kv-central-1");
            // Compares the pointers, not the keys: the token must be there in the round of the
            // temporary provider and absent in the other.
            EXPECT_EQ(request.signedWithToken, keys == temporaryKeys);
            EXPECT_EQ(request.HeaderValues("Content-Type"),
                      (std::vector<std::string>{"application/x-www-form-urlencoded"}));
            EXPECT_EQ(request.HeaderValues("x-nrv-api-version"), (std::vector<std::string>{"2012-12-01"}));
        }
    }
}

// The fake's log holds the form bodies as they were sent: an empty text written as "key=" with its "&", a false
// boolean written out. The fake refuses the empty user with its error document.
TEST_F(ZelvaneFakeTest, TheFormBodiesTheFakeSaw)
{
    auto client = MakeClient(staticKeys);
    GetClusterCredentialsRequest request;
    // An empty text that has been set is not the same as a field left unset: it is still sent, as
    // "DbUser=".
    request.SetDbUser("");
    request.SetClusterIdentifier("zelvane-test");
    request.SetDurationSeconds(900);
    request.SetAutoCreate(false);
    // List members are numbered from 1 in the form, so this single group becomes
    // "DbGroups.member.1=g1".
    request.AddDbGroups("g1");
    auto outcome = client->GetClusterCredentials(request);
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetError().GetExceptionName(), "InvalidParameterValue");
    EXPECT_EQ(outcome.GetError().GetMessage(), "DbUser and DbGroups must be words of 1 to 63 bytes");

    auto requests = fake.Requests();
    // One request only: the refusal is final and is not sent again, although the fixture
    // configures a retry strategy.
    ASSERT_EQ(requests.size(), 1u);
    // The whole body is compared, so the order of the fields counts too: Action comes first and
    // Version last, with the request's fields between them.
    EXPECT_EQ(requests[0].body, "Action=GetClusterCredentials&DbUser=&ClusterIdentifier=zelvane-test&"
                                "DurationSeconds=900&AutoCreate=false&DbGroups.member.1=g1&Version=2012-12-01");
    EXPECT_EQ(requests[0].verdict, "InvalidParameterValue");
}

TEST_F(ZelvaneFakeTest, AnUnknownClusterIsTheServicesClusterNotFound)
{
    auto client = MakeClient(staticKeys);
    GetClusterCredentialsRequest request;
    request.SetDbUser("alice");
    request.SetClusterIdentifier("no-such-cluster");
    auto outcome = client->GetClusterCredentials(request);
    ASSERT_FALSE(outcome.IsSuccess());
    EXPECT_EQ(outcome.GetError().GetErrorType(), ZelvaneErrors::CLUSTER_NOT_FOUND_FAULT);
    EXPECT_EQ(static_cast<int>(outcome.GetError().GetErrorType()), 141);
    EXPECT_EQ(outcome.GetError().GetExceptionName(), "ClusterNotFound");
    EXPECT_EQ(outcome.GetError().GetMessage(), "Cluster no-such-cluster not found.");
    // The service reports an unknown cluster with status 400, so callers have to tell it by the
    // error type or name and not by a 404.
    EXPECT_EQ(outcome.GetError().GetResponseCode(), Kiv::Http::HttpResponseCode::BAD_REQUEST);
    EXPECT_FALSE(outcome.GetError().ShouldRetry());
    EXPECT_TRUE(outcome.GetResult().GetDbPassword().empty());
    // A single verdict shows that the call was made once, in keeping with the error not being
    // retryable.
    EXPECT_EQ(Verdicts(), (std::vector<std::string>{"ClusterNotFound"}));
}
