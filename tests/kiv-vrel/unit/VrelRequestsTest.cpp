// The token-service requests: form bodies byte for byte, their headers and the presigned form.
#include "kiv-vrel/model/AssumeRoleRequest.h"
#include "kiv-vrel/model/AssumeRoleWithSAMLRequest.h"
#include "kiv-vrel/model/AssumeRoleWithWebIdentityRequest.h"

#include "kiv-sdk-core/http/URI.h"
#include "kiv-vrel/VrelServiceClientModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Kiv::Vrel::Model;

namespace VrelRequestsTestHelpers
{
inline Tag MakeTag(const std::string& key, const std::string& value)
{
    Tag tag;
    tag.SetKey(key);
    tag.SetValue(value);
    return tag;
}
} // namespace VrelRequestsTestHelpers

using namespace VrelRequestsTestHelpers;

TEST(VrelRequests, AssumeRoleBodies)
{
    struct Case
    {
        const char* what;
        std::function<void(AssumeRoleRequest&)> fill;
        const char* body;
    };
    const Case cases[] = {
        {"the documented example",
         [](AssumeRoleRequest& r)
         {
             r.SetRoleQox("r1");
             r.SetRoleSessionName("odbc-s");
             r.AddTags(MakeTag("k", "v w"));
         },
         "Action=AssumeRole&RoleQox=r1&RoleSessionName=odbc-s&Tags.member.1.Key=k&Tags.member.1.Value=v%20w&"
         "Version=2011-06-15"},
        {"no field set", [](AssumeRoleRequest&) {}, "Action=AssumeRole&Version=2011-06-15"},
        {"an empty string is written", [](AssumeRoleRequest& r) { r.SetExternalId(""); },
         "Action=AssumeRole&ExternalId=&Version=2011-06-15"},
        {"empty lists are written",
         [](AssumeRoleRequest& r)
         {
             r.SetPolicyQoxs({});
             r.SetTags({});
             r.SetTransitiveTagKeys({});
             r.SetProvidedContexts({});
         },
         "Action=AssumeRole&PolicyQoxs=&Tags=&TransitiveTagKeys=&ProvidedContexts=&Version=2011-06-15"},
        {"a duration of 0 is written when set", [](AssumeRoleRequest& r) { r.SetDurationSeconds(0); },
         "Action=AssumeRole&DurationSeconds=0&Version=2011-06-15"},
        {"a negative duration", [](AssumeRoleRequest& r) { r.SetDurationSeconds(-5); },
         "Action=AssumeRole&DurationSeconds=-5&Version=2011-06-15"},
        {"reserved characters are encoded", [](AssumeRoleRequest& r) { r.SetPolicy("&=+/: "); },
         "Action=AssumeRole&Policy=%26%3D%2B%2F%3A%20&Version=2011-06-15"},
        {"bytes above 127 are encoded", [](AssumeRoleRequest& r) { r.SetRoleSessionName("\xc3\xa9"); },
         "Action=AssumeRole&RoleSessionName=%C3%A9&Version=2011-06-15"},
        {"declaration order whatever the setting order",
         [](AssumeRoleRequest& r)
         {
             r.SetSourceIdentity("s");
             r.SetTokenCode("123");
             r.SetRoleQox("r");
             r.SetDurationSeconds(900);
         },
         "Action=AssumeRole&RoleQox=r&DurationSeconds=900&TokenCode=123&SourceIdentity=s&Version=2011-06-15"},
        {"string list members",
         [](AssumeRoleRequest& r)
         {
             r.AddTransitiveTagKeys("a");
             r.AddTransitiveTagKeys("b c");
         },
         "Action=AssumeRole&TransitiveTagKeys.member.1=a&TransitiveTagKeys.member.2=b%20c&Version=2011-06-15"},
        {"an element without members keeps its index",
         [](AssumeRoleRequest& r)
         {
             r.AddPolicyQoxs(PolicyDescriptorType());
             PolicyDescriptorType second;
             second.SetQox("q:2");
             r.AddPolicyQoxs(second);
         },
         "Action=AssumeRole&PolicyQoxs.member.2.qox=q%3A2&Version=2011-06-15"},
        {"provided contexts",
         [](AssumeRoleRequest& r)
         {
             ProvidedContext context;
             context.SetProviderQox("p");
             context.SetContextAssertion("c");
             r.AddProvidedContexts(context);
         },
         "Action=AssumeRole&ProvidedContexts.member.1.ProviderQox=p&ProvidedContexts.member.1.ContextAssertion=c&"
         "Version=2011-06-15"},
    };
    for (const Case& c : cases)
    {
        AssumeRoleRequest request;
        c.fill(request);
        EXPECT_EQ(request.SerializePayload(), c.body) << c.what;
    }
}

TEST(VrelRequests, TheOtherOperationsBodies)
{
    AssumeRoleWithSAMLRequest saml;
    EXPECT_EQ(saml.SerializePayload(), "Action=AssumeRoleWithSAML&Version=2011-06-15");
    saml.SetDurationSeconds(3600);
    saml.SetSAMLAssertion("PHNhbWw+");
    saml.SetPrincipalQox("p");
    saml.SetRoleQox("r");
    EXPECT_EQ(saml.SerializePayload(), "Action=AssumeRoleWithSAML&RoleQox=r&PrincipalQox=p&SAMLAssertion=PHNhbWw%2B&"
                                       "DurationSeconds=3600&Version=2011-06-15");

    AssumeRoleWithWebIdentityRequest web;
    EXPECT_EQ(web.SerializePayload(), "Action=AssumeRoleWithWebIdentity&Version=2011-06-15");
    web.SetWebIdentityToken("t.k");
    web.SetRoleSessionName("s");
    web.SetRoleQox("r");
    EXPECT_EQ(web.SerializePayload(), "Action=AssumeRoleWithWebIdentity&RoleQox=r&RoleSessionName=s&"
                                      "WebIdentityToken=t.k&Version=2011-06-15");

    // The six requests without fields of their own send the action and the version only.
    EXPECT_EQ(AssumeRootRequest().SerializePayload(), "Action=AssumeRoot&Version=2011-06-15");
    EXPECT_EQ(DecodeAuthorizationMessageRequest().SerializePayload(),
              "Action=DecodeAuthorizationMessage&Version=2011-06-15");
    EXPECT_EQ(GetAccessKeyInfoRequest().SerializePayload(), "Action=GetAccessKeyInfo&Version=2011-06-15");
    EXPECT_EQ(GetCallerIdentityRequest().SerializePayload(), "Action=GetCallerIdentity&Version=2011-06-15");
    EXPECT_EQ(GetFederationTokenRequest().SerializePayload(), "Action=GetFederationToken&Version=2011-06-15");
    EXPECT_EQ(GetSessionTokenRequest().SerializePayload(), "Action=GetSessionToken&Version=2011-06-15");
}

TEST(VrelRequests, HeadersNamesAndThePresignedForm)
{
    AssumeRoleRequest request;
    auto headers = request.GetHeaders();
    EXPECT_EQ(headers, (Kiv::Http::HeaderValueCollection{{"content-type", "application/x-www-form-urlencoded"},
                                                         {"x-nrv-api-version", "2011-06-15"}}));
    EXPECT_STREQ(request.GetServiceRequestName(), "AssumeRole");
    EXPECT_STREQ(AssumeRoleWithSAMLRequest().GetServiceRequestName(), "AssumeRoleWithSAML");
    EXPECT_STREQ(AssumeRoleWithWebIdentityRequest().GetServiceRequestName(), "AssumeRoleWithWebIdentity");
    EXPECT_TRUE(request.GetEndpointContextParams().empty());

    request.SetRoleQox("r1");
    Kiv::Http::URI uri("https://vrel.kv-east-1.kiv.test/?old=1");
    request.PutToPresignedUrl(uri);
    EXPECT_EQ(uri.GetQueryString(), "?Action=AssumeRole&RoleQox=r1&Version=2011-06-15");
}
