// The Okta plug-in against its provider's fake (idp-authn.test, no port in its URLs): the authentication POST with its
// three headers and JSON body, the application page fetched with the one-time token on the same client (the session
// cookie carried over), the page's escaped assertion exchanged at the token service; the masked log lines; and each
// failure's text.
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Plugin/KelmOktaCredentialsProvider.h"
#include "KelmProviderSupport.h"

#include <gtest/gtest.h>

namespace kelm_okta_provider_test
{
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmConfiguration;
using Ovrin::DriverKelmSupport::KelmOktaCredentialsProvider;

const std::string USER = "okta.user@idp-authn.test";
// The text is Okta "pass"\word: the quotes and the backslash must be escaped in the JSON body, or
// the fake would read another password or none.
const std::string PASSWORD = "Okta \"pass\"\\word";
const std::string APP_ID = "zelvane-app-0001";

class KelmOktaProvider : public KelmProviderTest::ProviderTest
{
protected:
    KelmOktaProvider() : ProviderTest("okta") {}

    void SetUp() override
    {
        // The base goes first: it starts HTTP, skips the requests logged by earlier tests and
        // switches left-over scenarios off.
        ProviderTest::SetUp();
        // A raw literal, so the backslashes reach the fake as JSON escapes and decode to the same
        // text as PASSWORD.
        Configure(R"("user":"okta.user@idp-authn.test","password":"Okta \"pass\"\\word","appName":"norvia_kiv",)"
                  R"("appId":"zelvane-app-0001")");
        ListSecret(PASSWORD);
    }

    // Matches what SetUp told the fake. An empty in_appId produces the case of the missing
    // attribute.
    static KelmConfiguration Config(const std::string& in_appId = APP_ID)
    {
        KelmConfiguration config = Settings("okta"); // any letter case names the plug-in
        config.SetIdpHost("idp-authn.test");
        config.SetUser(USER);
        config.SetPassword(PASSWORD);
        config.SetAppId(in_appId);
        return config;
    }
};

TEST_F(KelmOktaProvider, TheSessionTokenAndTheApplicationPageEndInTheTokenServicesCredentials)
{
    const auto plugin = Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config());
    // The factory returns the base type; the cast shows that the name "okta" chose this plug-in.
    ASSERT_NE(nullptr, dynamic_cast<KelmOktaCredentialsProvider*>(plugin.get()));
    const Kiv::Auth::KIVCredentials credentials = plugin->GetKIVCredentials();

    const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
    ASSERT_EQ(2u, requests.size());
    const CloudTest::LoggedRequest& authn = requests[0];
    EXPECT_EQ("POST /api/v1/authn", authn.method + " " + authn.target);
    EXPECT_EQ("authn", authn.verdict) << "its three headers and a JSON body of the user and password";
    const CloudTest::LoggedRequest& page = requests[1];
    EXPECT_EQ("GET", page.method);
    // Only the start of the target is compared, because the token after it is issued anew by the
    // fake; the verdict below covers the token.
    EXPECT_EQ(0u, page.target.find("/home/norvia_kiv/" + APP_ID + "?onetimetoken=")) << page.target;
    EXPECT_EQ("app-page", page.verdict) << "the token the authentication answer issued";
    // Compares the details up to their first comma, so cookieCarried has to stay the first member
    // and be followed by another one.
    EXPECT_EQ("{\"cookieCarried\":true", page.details.substr(0, page.details.find(','))) << page.details;
    // Equal connection numbers show that the page was fetched over the connection the POST had
    // opened.
    EXPECT_EQ(authn.connection, page.connection) << "one client";
    for (const char* header : {"Content-Type", "Cache-Control"})
        EXPECT_FALSE(page.HasHeader(header)) << header << ": the POST's headers are not sent again";
    // The whole list is compared: a second Accept value, or the one set for the POST, would fail.
    EXPECT_EQ(std::vector<std::string>{"*/*"}, page.HeaderValues("Accept")) << "libcurl's own";
    ExpectIssuedFor(credentials, KelmProviderTest::Detail(page, "assertionId"));
    ExpectDatabaseSettings(*plugin, USER);

    // The answer's cookie and session token are credentials: the trace line shows neither.
    bool answerLogged = false;
    for (const std::string& line : log.lines)
    {
        // Only the trace lines of answers with status 200 are examined. Each of them must show
        // both masks, so a line of this form for an answer without cookie and token would fail as
        // well.
        if (std::string::npos == line.find("Response Code: 200, Response Header: "))
            continue;
        answerLogged = true;
        EXPECT_NE(std::string::npos, line.find("Set-Cookie: *****")) << line;
        EXPECT_EQ(std::string::npos, line.find("idp-session=")) << line;
        EXPECT_NE(std::string::npos, line.find("\"sessionToken\": \"*****\"")) << line;
    }
    // Without this the loop would pass unnoticed if no line matched, for instance after a change
    // of the log's wording.
    EXPECT_TRUE(answerLogged);
    const std::string uriLine = "Using URI: https://idp-authn.test/home/norvia_kiv/" + APP_ID + "?onetimetoken=*****";
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [&](const std::string& line) { return std::string::npos != line.find(uriLine); }))
        << "the one-time token masked";
}

TEST_F(KelmOktaProvider, ANameWithBlanksAndSlashesIsOnePathSegment)
{
    // Sends the application's name alone; the user, password and app ID are those SetUp gave.
    Configure(R"("appName":"zelvane app/test")");
    KelmConfiguration config = Config();
    config.SetAppName("zelvane app/test");
    KelmOktaCredentialsProvider plugin(&log, config, {});
    plugin.GetKIVCredentials();
    const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
    ASSERT_EQ(2u, requests.size());
    // The blank becomes %20 and the slash %2F. A bare slash would split the name into two segments
    // and move the app ID one place on.
    EXPECT_EQ(0u, requests[1].target.find("/home/zelvane%20app%2Ftest/" + APP_ID + "?")) << requests[1].target;
    EXPECT_EQ("app-page", requests[1].verdict);
    // The fake outlives the test, so its usual name is put back. If the fatal check above ends the
    // test first, the next SetUp of this fixture sends the same name.
    Configure(R"("appName":"norvia_kiv")");
}

TEST_F(KelmOktaProvider, WhatAUserMeets)
{
    const std::string pageRefused =
        "Failed to retrieve SAML assertion from the Okta server. Please check App ID and App Name.";
    const struct
    {
        // Never null: the loop reads its first character to tell a scenario from none.
        const char* scenario; // "" for none
        std::string password;
        bool withAppId;
        std::string text;
        std::vector<std::string> verdicts; // what the fake answered
        const char* pins;
    } cases[] = {
        {"lowercase-success",
         PASSWORD,
         true,
         "<no error>",
         {"lowercase-success", "app-page"},
         "\"success\": the status compared without regard to case"},
        {"mfa-required",
         PASSWORD,
         true,
         pageRefused + " Response code: 403",
         {"mfa-required", "bad-token"},
         "no session token: the page is asked for with an empty one and refuses"},
        {"401",
         PASSWORD,
         true,
         "Connection or authentication failed to the Okta server. Please check the IdP Host, user and password. "
         "Response code: 401",
         {"401"},
         "the authentication refused"},
        {"",
         "not the password",
         true,
         "Connection or authentication failed to the Okta server. Please check the IdP Host, user and password. "
         "Response code: 401",
         {"wrong-password"},
         "a wrong password"},
        {"", PASSWORD, false, "Missing required connection attribute: app_id", {}, "no app_id: nothing is sent"},
    };
    for (const auto& c : cases)
    {
        if (*c.scenario)
            Scenario(c.scenario);
        // Each case sees its own requests only; otherwise the second case would also find the two
        // verdicts of the first.
        idp.SkipLoggedRequests();
        KelmConfiguration config = Config(c.withAppId ? APP_ID : "");
        config.SetPassword(c.password);
        KelmOktaCredentialsProvider plugin(&log, config, {});
        // Not fatal, so one failing case does not hide the ones after it. The plug-in is built
        // anew for each case and keeps nothing from the last.
        EXPECT_EQ(c.text, ConnectionErrorOf([&] { plugin.GetKIVCredentials(); })) << c.pins;
        std::vector<std::string> verdicts;
        for (const CloudTest::LoggedRequest& request : IdpRequests())
            verdicts.push_back(request.verdict);
        EXPECT_EQ(c.verdicts, verdicts) << c.pins;
        if (std::string("mfa-required") == c.scenario)
        {
            ASSERT_EQ(2u, IdpRequests().size());
            const std::string target = IdpRequests()[1].target;
            // "?onetimetoken=" has 14 characters, so a target ending in it carries an empty token.
            EXPECT_EQ("?onetimetoken=", target.substr(target.size() - 14)) << target;
        }
        // Switched off before the next case, which would otherwise run with both scenarios on.
        // TearDown repeats this for every scenario used, which also covers a case cut short by the
        // fatal check above.
        if (*c.scenario)
            idp.Scenario(c.scenario, false);
    }
}
// Mend: a refusal whose page is a JSON document of credentials leaves none of them in the trace.
TEST_F(KelmOktaProvider, AJsonRefusalLeavesNoCredentialInTheTrace)
{
    // The authentication POST is the first request, so the sign-in is refused before any
    // application page is asked for. Plug-in creation sits inside the callback too, and its errors
    // are caught like those of the sign-in.
    ExpectJsonRefusalMasked(
        std::string("/api/v1/authn"),
        [&] {
            Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config())->GetKIVCredentials();
        });
}
} // namespace kelm_okta_provider_test
