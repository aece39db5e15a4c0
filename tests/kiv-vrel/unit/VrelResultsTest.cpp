// The token-service results read from XML: wrapped and unwrapped roots, escapes, integers, the expiration and its
// flag, empty documents, and which element is read.
#include "kiv-vrel/model/AssumeRoleResult.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-vrel/VrelServiceClientModel.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kiv::Vrel::Model;

namespace VrelResultsTestHelpers
{
template <typename Result> Result ReadResult(const std::string& xml)
{
    Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument> payload(
        Kiv::Utils::Xml::XmlDocument::CreateFromXmlString(xml), {});
    Result result;
    result = payload;
    return result;
}

constexpr char kWrapped[] = R"(<AssumeRoleResponse xmlns="https://vrel.kiv.test/doc/2011-06-15/">
  <AssumeRoleResult>
    <SourceIdentity>src</SourceIdentity>
    <AssumedRoleUser><Qox>qox:r1/s</Qox><AssumedRoleId>ID:s</AssumedRoleId></AssumedRoleUser>
    <Credentials>
      <AccessKeyId>AKID</AccessKeyId>
      <SecretAccessKey> secret </SecretAccessKey>
      <SessionToken>token&amp;lt;</SessionToken>
      <Expiration>2024-05-01T12:00:00Z</Expiration>
    </Credentials>
    <PackedPolicySize> 6 </PackedPolicySize>
  </AssumeRoleResult>
  <ResponseMetadata><RequestId>req-1</RequestId></ResponseMetadata>
</AssumeRoleResponse>)";
} // namespace VrelResultsTestHelpers

using namespace VrelResultsTestHelpers;

TEST(VrelResults, AWrappedAnswer)
{
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Debug);
    auto result = ReadResult<AssumeRoleResult>(kWrapped);
    const Credentials& credentials = result.GetCredentials();
    EXPECT_EQ(credentials.GetAccessKeyId(), "AKID");
    EXPECT_EQ(credentials.GetSecretAccessKey(), " secret "); // strings are not trimmed
    EXPECT_EQ(credentials.GetSessionToken(), "token&lt;");   // one level of unescaping
    EXPECT_TRUE(credentials.ExpirationHasBeenSet());
    EXPECT_EQ(credentials.GetExpiration().Millis(), 1714564800000LL);
    EXPECT_EQ(result.GetAssumedRoleUser().GetQox(), "qox:r1/s");
    EXPECT_EQ(result.GetAssumedRoleUser().GetAssumedRoleId(), "ID:s");
    EXPECT_EQ(result.GetPackedPolicySize(), 6);
    EXPECT_EQ(result.GetSourceIdentity(), "src");
    EXPECT_EQ(result.GetResponseMetadata().GetRequestId(), "req-1");
    EXPECT_EQ(log->LinesContaining("x-nrvn-request-id: req-1").size(), 1u);
    EXPECT_EQ(log->LinesContaining("Kiv::Vrel::Model::AssumeRoleResult").size(), 1u);
}

TEST(VrelResults, EdgeCases)
{
    struct Case
    {
        const char* what;
        const char* xml;
        const char* accessKeyId;
        bool expirationSet;
        bool expirationValid;
        int packedPolicySize;
        const char* requestId;
    };
    const Case cases[] = {
        {"the result element as the root",
         "<AssumeRoleResult><Credentials><AccessKeyId>A</AccessKeyId></Credentials>"
         "<ResponseMetadata><RequestId>r</RequestId></ResponseMetadata></AssumeRoleResult>",
         "A", false, true, 0, "r"},
        {"no Expiration keeps its flag down",
         "<X><AssumeRoleResult><Credentials><AccessKeyId>A</AccessKeyId><SecretAccessKey>S</SecretAccessKey>"
         "<SessionToken>T</SessionToken></Credentials></AssumeRoleResult></X>",
         "A", false, true, 0, ""},
        {"an expiration that does not parse raises the flag and is invalid",
         "<X><AssumeRoleResult><Credentials><Expiration>soon</Expiration></Credentials></AssumeRoleResult></X>", "",
         true, false, 0, ""},
        {"a size that is not a number gives 0",
         "<X><AssumeRoleResult><PackedPolicySize>abc</PackedPolicySize></AssumeRoleResult></X>", "", false, true, 0,
         ""},
        {"leading digits count",
         "<X><AssumeRoleResult><PackedPolicySize>12ab</PackedPolicySize></AssumeRoleResult></X>", "", false, true, 12,
         ""},
        {"of two elements the first is read",
         "<X><AssumeRoleResult><Credentials><AccessKeyId>first</AccessKeyId><AccessKeyId>second</AccessKeyId>"
         "</Credentials><Unknown>u</Unknown></AssumeRoleResult></X>",
         "first", false, true, 0, ""},
        {"another result's element is not read",
         "<X><GetSessionTokenResult><Credentials><AccessKeyId>A</AccessKeyId></Credentials></GetSessionTokenResult>"
         "<ResponseMetadata><RequestId>r2</RequestId></ResponseMetadata></X>",
         "", false, true, 0, "r2"},
        {"an empty document", "", "", false, true, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto result = ReadResult<AssumeRoleResult>(c.xml);
        EXPECT_EQ(result.GetCredentials().GetAccessKeyId(), c.accessKeyId);
        EXPECT_EQ(result.GetCredentials().ExpirationHasBeenSet(), c.expirationSet);
        EXPECT_EQ(result.GetCredentials().GetExpiration().WasParseSuccessful(), c.expirationValid);
        EXPECT_EQ(result.GetPackedPolicySize(), c.packedPolicySize);
        EXPECT_EQ(result.GetResponseMetadata().GetRequestId(), c.requestId);
    }
}

TEST(VrelResults, AnEmptyDocumentLogsNothing)
{
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Trace);
    auto result = ReadResult<AssumeRoleWithSAMLResult>("");
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_FALSE(result.GetCredentials().AccessKeyIdHasBeenSet());
}

TEST(VrelResults, EveryResultReadsItsOwnElement)
{
    auto saml = ReadResult<AssumeRoleWithSAMLResult>(
        "<R><AssumeRoleWithSAMLResult><Subject>s</Subject><Issuer>i</Issuer><NameQualifier>n</NameQualifier>"
        "<Credentials><SessionToken>t</SessionToken></Credentials></AssumeRoleWithSAMLResult></R>");
    EXPECT_EQ(saml.GetSubject(), "s");
    EXPECT_EQ(saml.GetIssuer(), "i");
    EXPECT_EQ(saml.GetNameQualifier(), "n");
    EXPECT_EQ(saml.GetCredentials().GetSessionToken(), "t");
    auto web = ReadResult<AssumeRoleWithWebIdentityResult>(
        "<R><AssumeRoleWithWebIdentityResult><SubjectFromWebIdentityToken>sub</SubjectFromWebIdentityToken>"
        "<Provider>p</Provider></AssumeRoleWithWebIdentityResult></R>");
    EXPECT_EQ(web.GetSubjectFromWebIdentityToken(), "sub");
    EXPECT_EQ(web.GetProvider(), "p");
    auto identity = ReadResult<GetCallerIdentityResult>(
        "<R><GetCallerIdentityResult><UserId>u</UserId><Account>1</Account><Qox>q</Qox></GetCallerIdentityResult></R>");
    EXPECT_EQ(identity.GetUserId(), "u");
    EXPECT_EQ(identity.GetAccount(), "1");
    EXPECT_EQ(identity.GetQox(), "q");
    auto federation = ReadResult<GetFederationTokenResult>(
        "<R><GetFederationTokenResult><FederatedUser><FederatedUserId>f</FederatedUserId></FederatedUser>"
        "</GetFederationTokenResult></R>");
    EXPECT_EQ(federation.GetFederatedUser().GetFederatedUserId(), "f");
}
