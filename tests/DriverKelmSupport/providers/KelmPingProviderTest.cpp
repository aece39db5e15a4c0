// The Ping plug-in against its provider's fake (idp-startsso.test on its own port): the start page's login form
// posted to the start URI with the skip parameter, the identifier-first page's two posts, the assertion exchanged at
// the token service; and each failure's text, a 500 at each step among them.
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Plugin/KelmPingCredentialsProvider.h"
#include "KelmProviderSupport.h"

#include <gtest/gtest.h>

namespace kelm_ping_provider_test
{
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmPingCredentialsProvider;

const std::string USER = "ping.user@idp-startsso.test";
// Blank, "&", "=" and "+" each mean something in a form body and would change the fields if sent
// as they are. None of them needs escaping in JSON, so SetUp can paste the password into its text
// unchanged.
const std::string PASSWORD = "Ping pass&word=1+";
// The partner ID is already percent-encoded: %3A stands for a colon, giving
// urn:norvia:webservices.
const std::string START = "/idp/startSSO.ping?PartnerSpId=urn%3Anorvia%3Awebservices";
// Appended to START for the posts only; the first GET goes out without it.
const std::string SKIP = "&skip.simultaneous.authn.req.check=true";

class KelmPingProvider : public KelmProviderTest::ProviderTest
{
protected:
    KelmPingProvider() : ProviderTest("ping") {}

    void SetUp() override
    {
        ProviderTest::SetUp();
        Configure("\"user\":\"" + USER + "\",\"password\":\"" + PASSWORD + "\"");
        ListSecret(PASSWORD);
    }

    // Not static, unlike the shared settings, because the port is read from the running fake.
    KelmConfiguration Config(const std::string& in_password = PASSWORD) const
    {
        KelmConfiguration config = Settings("Ping");
        config.SetIdpHost("idp-startsso.test");
        config.SetIdpPort(idp.Port());
        config.SetUser(USER);
        config.SetPassword(in_password);
        return config;
    }

    /// "METHOD target verdict [field names]" of each request the fake answered.
    std::vector<std::string> Exchanges() const
    {
        std::vector<std::string> exchanges;
        for (const CloudTest::LoggedRequest& request : IdpRequests())
        {
            // A request without a body, such as the GET, has no names and gets no brackets. Names
            // keep the order in which they were sent, so the expected texts pin that order too.
            std::string names;
            for (const std::string& name : KelmProviderTest::FieldNames(request.body))
                names += (names.empty() ? "" : ",") + name;
            exchanges.push_back(request.method + " " + request.target + " " + request.verdict +
                                (names.empty() ? "" : " [" + names + "]"));
        }
        return exchanges;
    }
};

TEST_F(KelmPingProvider, TheLoginFormEndsInTheTokenServicesCredentials)
{
    const auto plugin = Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config());
    ASSERT_NE(nullptr, dynamic_cast<KelmPingCredentialsProvider*>(plugin.get()));
    const Kiv::Auth::KIVCredentials credentials = plugin->GetKIVCredentials();
    // Two exchanges in this order: the start page is read, then its form is posted back to the
    // start URI with the skip parameter.
    EXPECT_EQ((std::vector<std::string>{"GET " + START + " login-page",
                                        "POST " + START + SKIP + " signed-in [pf.adapterId,pf.pass,pf.username]"}),
              Exchanges())
        << "the page's own action is not used; hidden fields without a value are left out";
    const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(std::vector<std::string>{"application/x-www-form-urlencoded; charset=utf-8"},
              requests[1].HeaderValues("Content-Type"));
    // The password as form data: the blank turns into "+", "&" into %26, "=" into %3D and the real
    // "+" into %2B. Left bare, that last one would be read back as a blank.
    EXPECT_NE(std::string::npos, requests[1].body.find("pf.pass=Ping+pass%26word%3D1%2B"));
    ExpectIssuedFor(credentials, KelmProviderTest::Detail(requests[1], "assertionId"));
    ExpectDatabaseSettings(*plugin, USER);
}

TEST_F(KelmPingProvider, TheIdentifierFirstPageTakesTheUserFirst)
{
    // Must be on before the sign-in, as it changes the very first page the fake serves.
    Scenario("identifier-first");
    KelmPingCredentialsProvider plugin(&log, Config(), {});
    const Kiv::Auth::KIVCredentials credentials = plugin.GetKIVCredentials();
    const std::vector<std::string> exchanges = Exchanges();
    ASSERT_EQ(3u, exchanges.size());
    EXPECT_EQ("GET " + START + " identifier-page", exchanges[0]);
    // The first post names the user as "subject" and holds no password field; the password is sent
    // only after the provider's answer to it.
    EXPECT_EQ("POST " + START + SKIP + " identified [pf.adapterId,subject]", exchanges[1]);
    const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
    EXPECT_EQ("POST", requests[2].method);
    // Here the answer's action does decide the target, unlike with the plain login form. It is
    // resolved against the start page's folder, so the path stays under /idp/ but is no longer the
    // start URI.
    EXPECT_EQ(0u, requests[2].target.find("/idp/")) << "the answer's relative action: " << requests[2].target;
    EXPECT_EQ(std::string::npos, requests[2].target.find("startSSO.ping?")) << requests[2].target;
    EXPECT_EQ("signed-in", requests[2].verdict);
    ExpectIssuedFor(credentials, KelmProviderTest::Detail(requests[2], "assertionId"));
}

TEST_F(KelmPingProvider, WhatAUserMeets)
{
    const struct
    {
        // Several can be on at once: "identifier-first" leads to the second page, and "login-500"
        // then makes the post after it fail.
        std::vector<std::string> scenarios;
        std::string password;
        std::string text;
        // Shows at which step the sign-in stopped: 1 is the start page, 2 the first post, 3 the
        // login post after the identifier. Two cases with the same text, both from "login-500",
        // differ only in this number.
        std::size_t requests; // what the fake received
        const char* pins;
    } cases[] = {
        {{"two-passwords"}, PASSWORD, "Duplicate password fields on login page.", 1, "a password and its confirmation"},
        {{"no-user-field"}, PASSWORD, "Failed to parse login form.", 1, "no user field"},
        {{"start-500"},
         PASSWORD,
         "Connection to the Ping server failed. Please check the IdP Host, IdP Port and Partner SPID. Response code: "
         "500",
         1,
         "the start page fails"},
        {{"identifier-first", "identifier-500"},
         PASSWORD,
         "Authentication failed on the Ping server. Please check the user. Response code: 500",
         2,
         "the identifier post fails"},
        {{"login-500"},
         PASSWORD,
         "Authentication failed on the Ping server. Please check the user and password. Response code: 500",
         2,
         "the login post fails"},
        {{"identifier-first", "login-500"},
         PASSWORD,
         "Authentication failed on the Ping server. Please check the user and password. Response code: 500",
         3,
         "the login post after the identifier fails"},
        {{"identifier-first", "no-action"},
         PASSWORD,
         "Failed to parse login form: action not found.",
         2,
         "the identifier's answer has no form action"},
        {{}, "not the password", "SAML assertion not found.", 2, "the login page again"},
    };
    for (const auto& c : cases)
    {
        for (const std::string& scenario : c.scenarios)
            Scenario(scenario);
        // Called after the scenarios are set and before the sign-in, so the count below starts at
        // zero for each case.
        idp.SkipLoggedRequests();
        KelmPingCredentialsProvider plugin(&log, Config(c.password), {});
        // In the last case the fake answers a wrong password with the login page again and no
        // error status, so the error arises only when no assertion is found in that page.
        EXPECT_EQ(c.text, ConnectionErrorOf([&] { plugin.GetKIVCredentials(); })) << c.pins;
        EXPECT_EQ(c.requests, IdpRequests().size()) << c.pins;
        // Taken off again case by case: "identifier-first" left on would add a step to the cases
        // after it and shift their counts.
        for (const std::string& scenario : c.scenarios)
            idp.Scenario(scenario, false);
    }
}
// Mend: a refusal whose page is a JSON document of credentials leaves none of them in the trace.
TEST_F(KelmPingProvider, AJsonRefusalLeavesNoCredentialInTheTrace)
{
    // START holds a query, which the helper cuts off, so the refusal is scripted for
    // /idp/startSSO.ping. The opening GET is the first request to that path, and the sign-in fails
    // before any password is posted.
    ExpectJsonRefusalMasked(
        START,
        [&] {
            Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config())->GetKIVCredentials();
        });
}
} // namespace kelm_ping_provider_test
