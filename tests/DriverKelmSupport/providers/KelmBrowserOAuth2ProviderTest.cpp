// The browser Azure AD OAuth2 plug-in against the sign-in host's fake, with a browser in the test's process and with
// the real launcher opening tests/cloud/fake_browser.py: the authorize URL with the API scope as it stands and the
// bound port, the listener taking the code, the v2.0 token request's six fields, and the access token the fake issued
// for the warehouse server; a credentials request that sends nothing and opens no browser; and each failure's text.
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Plugin/KelmBrowserAzureADOAuth2CredentialsProvider.h"
#include "KelmProviderSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace kelm_browser_oauth2_provider_test
{
using KelmProviderTest::FakeBrowser;
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmBrowserAzureADOAuth2CredentialsProvider;
using Ovrin::DriverKelmSupport::KelmConfiguration;
using InProcess = KelmProviderTest::WithInProcessBrowser<KelmBrowserAzureADOAuth2CredentialsProvider>;

// These tests ask the plug-in for a token and not for cloud credentials:
// BrowserOauthBasedAuthentication runs the browser sign-in and returns the token, while
// GetKIVCredentials must stay without effect. ExpectSignedIn compares the fake's two logged
// requests with the listener's port and then reads the token's claims. Because the token service
// is shared, its log is first filtered for entries that belong to this plug-in. Tests that expect
// silence look at three places: the sign-in host's log, the token service's log and the browser's
// events.
const std::string TENANT = "zelvane-tenant";
const std::string CLIENT_ID = "zelvane-oauth2-client";
const std::string SCOPE = "api://zelvane-test/session"; // ":" and "/" stand as they are in the authorize URL
// Given to the fake as oauthUser and expected back as the token's "sub" claim; Config does not
// hold it.
const std::string SUBJECT = "zv_oauth2_user";

class KelmBrowserOAuth2Provider : public KelmProviderTest::ProviderTest
{
protected:
    KelmBrowserOAuth2Provider() : ProviderTest("azuread") {}

    void SetUp() override
    {
        ProviderTest::SetUp();
        Configure("\"tenant\":\"" + TENANT + "\",\"clientId\":\"" + CLIENT_ID + "\",\"oauthScope\":\"" + SCOPE +
                  "\",\"oauthUser\":\"" + SUBJECT + "\",\"service\":\"" + KelmProviderTest::Namespace::Get().service +
                  "\"");
    }

    static KelmConfiguration Config(std::uint16_t in_timeout = 60)
    {
        KelmConfiguration config = Settings("BrowserAzureADOAuth2");
        config.SetIdpTenant(TENANT);
        config.SetClientId(CLIENT_ID);
        config.SetScope(SCOPE);
        config.SetIdpResponseTimeout(in_timeout);
        config.SetListenPort(7890); // not used: the listener takes a port the system chooses
        return config;
    }

    /// The claims of the token's middle part.
    static std::string Claims(const std::string& in_token)
    {
        // The first cut drops the header and its dot, the second everything from the next dot on.
        // Without any dot, npos + 1 wraps to 0 and the whole text is kept.
        std::string part = in_token.substr(in_token.find('.') + 1);
        part = part.substr(0, part.find('.'));
        // A JWT's parts are base64url, which writes "-" and "_" where plain base64 has "+" and
        // "/".
        std::replace(part.begin(), part.end(), '-', '+');
        std::replace(part.begin(), part.end(), '_', '/');
        // JWT parts come without padding, so it is put back to a multiple of four: 22 characters
        // get two "=", 23 get one, and 24 get none thanks to the outer % 4.
        part += std::string((4 - part.size() % 4) % 4, '=');
        const Kiv::Utils::ByteBuffer decoded = Kiv::Utils::Base64::Base64().Decode(part);
        // Built with its length, because the decoded bytes do not end in a zero.
        return std::string(reinterpret_cast<const char*>(decoded.GetUnderlyingData()), decoded.GetLength());
    }

    /// The authorize and the v2.0 token requests agree with each other and with the bound port, and the token is the
    /// one the fake issued for the warehouse server's login.
    void ExpectSignedIn(const std::string& in_token, const std::string& in_listenPort) const
    {
        const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
        // Guards the two indexed reads below; on a failure only this helper is left, not the test
        // that called it.
        ASSERT_EQ(2u, requests.size());
        EXPECT_NE("7890", in_listenPort);
        // The blank between "openid" and the API scope is %20 here, while the token request's form
        // writes it as "+". The whole target has to match, so a further parameter would fail.
        const std::regex authorize("/" + TENANT + "/oauth2/authorize\\?client_id=" + CLIENT_ID +
                                   "&response_type=code&redirect_uri=http%3A%2F%2Flocalhost%3A" + in_listenPort +
                                   "%2Fzelvane%2F&response_mode=form_post&scope=openid%20api://zelvane-test/session"
                                   "&state=[0-9a-z]{32}");
        EXPECT_TRUE(std::regex_match(requests[0].target, authorize)) << requests[0].target;
        EXPECT_EQ("authorize-page", requests[0].verdict);
        const CloudTest::LoggedRequest& token = requests[1];
        EXPECT_EQ("POST /" + TENANT + "/oauth2/v2.0/token", token.method + " " + token.target);
        EXPECT_EQ("v2-token", token.verdict) << "the code authorize issued, the same client, redirect URI and scope";
        const std::string body = token.body;
        // The code is new for each sign-in, so it is read from the body and set into the expected
        // text. The comparison therefore says nothing about its value; the verdict above vouches
        // for that.
        const std::string code = KelmProviderTest::FormFields(body).at(1).second;
        EXPECT_EQ("client_id=" + CLIENT_ID + "&code=" + code +
                      "&grant_type=authorization_code&redirect_uri=http%3A%2F%2Flocalhost%3A" + in_listenPort +
                      "%2Fzelvane%2F&response_type=token&scope=openid+api%3A%2F%2Fzelvane-test%2Fsession",
                  body)
            << "exactly six fields, the scope form-encoded after \"openid\" and a \"+\"";
        EXPECT_EQ(std::vector<std::string>{"application/json"}, token.HeaderValues("Accept"));
        // Two dots make the three parts that Claims relies on.
        EXPECT_EQ(3, std::count(in_token.begin(), in_token.end(), '.') + 1) << "a JWT";
        const Kiv::Utils::Json::JsonValue claims(Claims(in_token));
        EXPECT_EQ(SUBJECT, claims.View().GetString("sub")) << Claims(in_token);
        // Only the presence of the two times is checked, as their values depend on the moment of
        // the sign-in.
        EXPECT_TRUE(claims.View().ValueExists("exp") && claims.View().ValueExists("nbf"));
    }

    /// The token service's requests that came of this plug-in: those that carry its token or name its client, tenant
    /// or user. The token service is shared by every test of the run, and other tests' exchanges reach it meanwhile.
    std::vector<CloudTest::LoggedRequest> VrelRequestsOfThePlugin(const std::string& in_token = "") const
    {
        std::vector<CloudTest::LoggedRequest> ours;
        for (CloudTest::LoggedRequest& request : vrel.Requests())
        {
            // The line break keeps a name from being found across the border between the target
            // and the body.
            const std::string text = request.target + "\n" + request.body;
            // An empty token must be left out of the search: find("") succeeds at position 0 in
            // any text, so every request of every test would count as this plug-in's.
            bool named = !in_token.empty() && std::string::npos != text.find(in_token);
            for (const std::string& name : {CLIENT_ID, TENANT, SUBJECT})
                named = named || std::string::npos != text.find(name);
            // One match is enough; a request that names neither the token nor one of the three
            // names belongs to another test and is dropped.
            if (named)
                ours.push_back(std::move(request));
        }
        return ours;
    }
};

TEST_F(KelmBrowserOAuth2Provider, TheCodeFromTheInProcessBrowserEndsInTheServersToken)
{
    InProcess plugin(&log, Config(), {});
    // The in-process browser posts the code while this call waits, and the call returns the token
    // itself instead of credentials.
    const std::string token = plugin.BrowserOauthBasedAuthentication();
    plugin.browser.Join();
    EXPECT_EQ("HTTP/1.1 200 OK", plugin.browser.replyStatusLine) << plugin.browser.failure;
    ExpectSignedIn(token, plugin.Map()["listen_port"]);
    // The token is passed along so that a request carrying it is found even if it names no client,
    // tenant or user.
    EXPECT_TRUE(VrelRequestsOfThePlugin(token).empty()) << "no cloud credentials come of this sign-in";
}

TEST_F(KelmBrowserOAuth2Provider, TheCodeFromTheFakeBrowserEndsInTheServersToken)
{
    FakeBrowser browser;
    // This factory method returns the plug-in under its own type, so
    // BrowserOauthBasedAuthentication can be called without a cast.
    const auto plugin =
        Ovrin::DriverKelmSupport::KelmFactory::CreateBrowserAzureADOAuth2CredentialsProvider(&log, Config());
    ASSERT_NE(nullptr, plugin);
    const std::string token = plugin->BrowserOauthBasedAuthentication();
    // The inner parentheses are needed: the preprocessor would take the commas between the braces
    // as separators of macro arguments.
    EXPECT_EQ((std::vector<std::string>{"get", "form", "post"}), browser.Events("post"));
    EXPECT_EQ("HTTP/1.1 200 OK", browser.Answer());
    const std::string target = IdpRequests().at(0).target;
    // The search stops at the "%" that begins %2F, so what is cut out is the bare port number,
    // here taken from the URL the browser opened.
    const std::size_t port = target.find("localhost%3A") + 12;
    ExpectSignedIn(token, target.substr(port, target.find('%', port) - port));
}

TEST_F(KelmBrowserOAuth2Provider, ACredentialsRequestSendsNothing)
{
    FakeBrowser browser;
    // Both ways of making the plug-in go through the same checks. A braced list needs one element
    // type, hence the cast of the general factory's result, which turns null if that factory made
    // something else.
    for (const auto& plugin :
         {Ovrin::DriverKelmSupport::KelmFactory::CreateBrowserAzureADOAuth2CredentialsProvider(&log, Config()),
          std::dynamic_pointer_cast<KelmBrowserAzureADOAuth2CredentialsProvider>(
              Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config()))})
    {
        ASSERT_NE(nullptr, plugin) << "the plug-in factory's row makes it too";
        const Kiv::Auth::KIVCredentials credentials = plugin->GetKIVCredentials();
        // The answer is an empty set of credentials that never expires, not an error, so a caller
        // that asks for them can carry on.
        EXPECT_TRUE(credentials.IsEmpty());
        EXPECT_TRUE(credentials.GetSessionToken().empty());
        EXPECT_EQ(Kiv::Auth::KIVCredentials::NeverExpires(), credentials.GetExpiration());
    }
    // A request or a browser started in the background would show up a little later. Checked at
    // once, the three expectations below could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(IdpRequests().empty());
    EXPECT_TRUE(VrelRequestsOfThePlugin().empty());
    EXPECT_TRUE(browser.EventsSoFar().empty()) << "no browser was opened";
}

TEST_F(KelmBrowserOAuth2Provider, WhatAUserMeets)
{
    const struct
    {
        const char* browserModes;
        const char* scenario; // "" for none
        std::uint16_t timeout;
        std::string text;
        // The list is compared whole, so it fixes both the order of the answers and their number;
        // a repeated token request would fail the row.
        std::vector<std::string> verdicts; // what the fake answered
        const char* pins;
    } cases[] = {
        {"wrong-state",
         "",
         60,
         "Failed to retrieve authorization code token. Please verify the connection settings.",
         {"authorize-page"},
         "a post whose state is not this sign-in's"},
        {"never-post",
         "",
         2,
         "Connection timeout. Please verify the connection settings.",
         {"authorize-page"},
         "the browser never posts: after idp_response_timeout"},
        {"",
         "reject",
         60,
         "Authentication failed on the Browser server. Please check the IdP Tenant and Client ID. Response code: 400",
         {"authorize-page", "reject"},
         "the token request refused"},
        {"",
         "not-json",
         60,
         "Failed to retrieve access token. Please verify the connection settings.",
         {"authorize-page", "not-json"},
         "a token answer that is not JSON"},
    };
    for (const auto& c : cases)
    {
        if (*c.scenario)
            Scenario(c.scenario);
        idp.SkipLoggedRequests();
        // A new browser for each row, in that row's mode, made before the plug-in starts its
        // sign-in.
        FakeBrowser browser(c.browserModes);
        KelmBrowserAzureADOAuth2CredentialsProvider plugin(&log, Config(c.timeout), {});
        // The error must come out of the token call, since the constructor ran before it, outside
        // the lambda.
        EXPECT_EQ(c.text, ConnectionErrorOf([&] { plugin.BrowserOauthBasedAuthentication(); })) << c.pins;
        std::vector<std::string> verdicts;
        for (const CloudTest::LoggedRequest& request : IdpRequests())
            verdicts.push_back(request.verdict);
        EXPECT_EQ(c.verdicts, verdicts) << c.pins;
        // Left on, "reject" would still be in force while the row for "not-json" runs.
        if (*c.scenario)
            idp.Scenario(c.scenario, false);
    }

    // Each row supplies one setting more than the last, and the error moves on to the next one
    // missing: tenant, then client id, then scope.
    const struct
    {
        std::string tenant, clientId, scope;
        std::string text;
    } missing[] = {
        {"", "", "", "Authentication failed, please verify that IDP_TENANT is provided."},
        {TENANT, "", "", "Authentication failed, please verify that CLIENT_ID is provided."},
        {TENANT, CLIENT_ID, "", "Authentication failed, please verify that SCOPE is provided."},
    };
    // The log is skipped once and one browser serves all three rows, so the two checks after the
    // loop cover every row together.
    idp.SkipLoggedRequests();
    FakeBrowser browser;
    for (const auto& m : missing)
    {
        // Starts from the complete settings, so that nothing but the three values replaced below
        // can cause the error.
        KelmConfiguration config = Config();
        config.SetIdpTenant(m.tenant);
        config.SetClientId(m.clientId);
        config.SetScope(m.scope);
        KelmBrowserAzureADOAuth2CredentialsProvider plugin(&log, config, {});
        EXPECT_EQ(m.text, ConnectionErrorOf([&] { plugin.BrowserOauthBasedAuthentication(); }));
    }
    EXPECT_TRUE(IdpRequests().empty());
    EXPECT_TRUE(browser.EventsSoFar().empty()) << "no listener or browser before the arguments are there";
}
} // namespace kelm_browser_oauth2_provider_test
