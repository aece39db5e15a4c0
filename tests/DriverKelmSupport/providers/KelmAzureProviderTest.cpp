// The Azure AD plug-in against the sign-in host's fake: the password grant's exact form and headers, the token's
// padding in both of its written forms, the assertion exchanged at the token service, and each failure's text: the
// required arguments in their order, a refusal whose description holds CR LF, a 200 that is not JSON, a tenant the URL
// check refuses.
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Plugin/KelmAzureCredentialsProvider.h"
#include "KelmProviderSupport.h"
#include "kiv-endpoints/EndpointSettings.h"

#include <gtest/gtest.h>

namespace kelm_azure_provider_test
{
using KelmProviderTest::Arguments;
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmAzureCredentialsProvider;
using Ovrin::DriverKelmSupport::KelmConfiguration;

// The fixture hands the fake and the plug-in the same five values, so a sign-in goes through
// unless a case changes one side. Each test then runs GetKIVCredentials and judges the plug-in by
// what came back and by the requests the fake logged. The log runs on from one sign-in to the
// next, so a loop skips the entries so far before each sign-in it counts. Scenarios change how the
// fake answers, and the failure table switches each one off again before its next row.
const std::string TENANT = "zelvane-tenant";
const std::string USER = "azure.user@idp.test";
// The blank, "+", "&" and "=" make the form encoding visible. An "&" sent as it stands would split
// the field in two, and a plain "+" would be read back as a blank.
const std::string PASSWORD = "Azure pa ss+&=";
const std::string CLIENT_ID = "zelvane client/1";
const std::string CLIENT_SECRET = "client+secret/=&2";

class KelmAzureProvider : public KelmProviderTest::ProviderTest
{
protected:
    KelmAzureProvider() : ProviderTest("azuread") {}

    void SetUp() override
    {
        ProviderTest::SetUp();
        // The constants go between the JSON quotes without escaping, so none of them may hold a
        // quote or a backslash.
        Configure("\"tenant\":\"" + TENANT + "\",\"user\":\"" + USER + "\",\"password\":\"" + PASSWORD +
                  "\",\"clientId\":\"" + CLIENT_ID + "\",\"clientSecret\":\"" + CLIENT_SECRET + "\"");
        ListSecret(PASSWORD);
        ListSecret(CLIENT_SECRET);
    }

    // Returned by value, so a case may change or empty settings without touching the next one's.
    static KelmConfiguration Config()
    {
        KelmConfiguration config = Settings("AzureAD");
        config.SetIdpTenant(TENANT);
        config.SetUser(USER);
        config.SetPassword(PASSWORD);
        config.SetClientId(CLIENT_ID);
        config.SetClientSecret(CLIENT_SECRET);
        // Set so that the comparison of the whole body proves something: the scope is configured
        // and still must not appear in the form.
        config.SetScope("not-sent");
        return config;
    }
};

TEST_F(KelmAzureProvider, ThePasswordGrantEndsInTheTokenServicesCredentials)
{
    // The unpadded pass has to come first, because the scenario the second pass switches on is not
    // switched off inside the loop.
    for (const char* padding : {"", "padding-entity"})
    {
        SCOPED_TRACE(*padding ? "the padding written &#x3d;" : "an unpadded token");
        if (*padding)
            Scenario(padding);
        // Without this the second pass would also see the first pass's grant, and the count of one
        // would fail.
        idp.SkipLoggedRequests();
        const auto plugin = Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config());
        // The factory's result is held as the general provider. The cast gives null for another
        // plug-in type and for an empty pointer alike, and the ASSERT then ends the test before
        // the pointer is used.
        ASSERT_NE(nullptr, dynamic_cast<KelmAzureCredentialsProvider*>(plugin.get()));
        const Kiv::Auth::KIVCredentials credentials = plugin->GetKIVCredentials();

        const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
        ASSERT_EQ(1u, requests.size());
        const CloudTest::LoggedRequest& grant = requests[0];
        EXPECT_EQ("POST /" + TENANT + "/oauth2/token", grant.method + " " + grant.target);
        EXPECT_EQ("token", grant.verdict);
        EXPECT_EQ(std::vector<std::string>{"application/json"}, grant.HeaderValues("Accept"));
        EXPECT_EQ(std::vector<std::string>{"application/x-www-form-urlencoded; charset=utf-8"},
                  grant.HeaderValues("Content-Type"));
        // The fields stand in alphabetical order. "zelvane client/1" becomes zelvane+client%2F1,
        // in client_id and again in resource. Comparing the body as one string also catches a
        // field too many.
        EXPECT_EQ("client_id=zelvane+client%2F1&client_secret=client%2Bsecret%2F%3D%262&grant_type=password&"
                  "password=Azure+pa+ss%2B%26%3D&requested_token_type=urn%3Aietf%3Aparams%3Aoauth%3Atoken-type%3A"
                  "saml2&resource=zelvane+client%2F1&username=azure.user%40idp.test",
                  grant.body)
            << "the fields in their order, resource the client id, no scope";
        // The id comes from the log entry of this very grant, which ties the credentials to the
        // assertion the fake issued for it.
        ExpectIssuedFor(credentials, KelmProviderTest::Detail(grant, "assertionId"));
        ExpectDatabaseSettings(*plugin, USER);
    }
}

TEST_F(KelmAzureProvider, WhatAUserMeets)
{
    // Each of the first five rows removes one setting fewer than the row before, so together they
    // fix the order of the checks: tenant, user, password, client secret, client id.
    const struct
    {
        const char* scenario; // "" for none
        Arguments settings;   // replaces the settings named; an empty value removes one
        std::string text;
        // Zero shows that the plug-in gave up before sending; one shows that the text was made
        // from the fake's answer and that the request was not repeated.
        std::size_t requests; // what the fake received
        const char* pins;
    } cases[] = {
        {"",
         {{"idp_tenant", ""}, {"user", ""}, {"password", ""}, {"client_secret", ""}, {"client_id", ""}},
         "Authentication failed, please verify that IDP_TENANT is provided.",
         0,
         "none given: the first in order"},
        {"",
         {{"user", ""}, {"password", ""}, {"client_secret", ""}, {"client_id", ""}},
         "Authentication failed, please verify that USER is provided.",
         0,
         "an empty setting counts as absent"},
        {"",
         {{"password", ""}, {"client_secret", ""}, {"client_id", ""}},
         "Authentication failed, please verify that PASSWORD is provided.",
         0,
         "the password"},
        {"",
         {{"client_secret", ""}, {"client_id", ""}},
         "Authentication failed, please verify that CLIENT_SECRET is provided.",
         0,
         "the client secret"},
        {"",
         {{"client_id", ""}},
         "Authentication failed, please verify that CLIENT_ID is provided.",
         0,
         "the client id"},
        {"",
         {{"idp_tenant", "zelvane tenant"}},
         "LOGIN_URL is not a valid URL starting with https://.",
         0,
         "a tenant with a blank: nothing is sent"},
        {"reject",
         {},
         "invalid_grant: The user or password is incorrect. Trace ID: fake-trace-0001 Correlation ID: "
         "fake-correlation-0001 Response code: 400",
         1,
         "the answer's error and description, CR LF as a blank"},
        {"",
         {{"password", "not the password"}},
         "invalid_grant: The user, password or client secret is wrong. Response code: 400",
         1,
         "a wrong password"},
        {"not-json",
         {},
         "Failed to retrieve Azure json response. Please verify the connection settings.",
         1,
         "a 200 that is not JSON"},
    };
    for (const auto& c : cases)
    {
        if (*c.scenario)
            Scenario(c.scenario);
        idp.SkipLoggedRequests();
        KelmConfiguration config = Config();
        for (const auto& [key, value] : c.settings)
        {
            // A key not named in this chain ends in the last branch and sets the client id, so a
            // row for another setting needs a branch of its own.
            if ("idp_tenant" == key)
                config.SetIdpTenant(value);
            else if ("user" == key)
                config.SetUser(value);
            else if ("password" == key)
                config.SetPassword(value);
            else if ("client_secret" == key)
                config.SetClientSecret(value);
            else
                config.SetClientId(value);
        }
        // Built outside the lambda, so the expected error has to come from GetKIVCredentials and
        // not from the constructor.
        KelmAzureCredentialsProvider plugin(&log, config, {});
        EXPECT_EQ(c.text, ConnectionErrorOf([&] { plugin.GetKIVCredentials(); })) << c.pins;
        EXPECT_EQ(c.requests, IdpRequests().size()) << c.pins;
        // Switched off before the next row: the wrong password that follows "reject" must get the
        // answer for wrong credentials, not the scenario's.
        if (*c.scenario)
            idp.Scenario(c.scenario, false);
    }
}
// Mend: a refusal whose page is a JSON document of credentials leaves none of them in the trace.
TEST_F(KelmAzureProvider, AJsonRefusalLeavesNoCredentialInTheTrace)
{
    // The helper gets the path of the token request and the sign-in to run. The settings are
    // complete, so no argument check stops the sign-in before its request.
    ExpectJsonRefusalMasked(
        "/" + TENANT + "/oauth2/token",
        [&] {
            Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config())->GetKIVCredentials();
        });
}
} // namespace kelm_azure_provider_test
