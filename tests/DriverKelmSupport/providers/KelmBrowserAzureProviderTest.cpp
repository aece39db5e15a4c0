// The browser Azure AD plug-in against the sign-in host's fake, with a browser in the test's process and with the
// real launcher opening tests/cloud/fake_browser.py (also with a silent connection first): the authorize URL with the
// bound port, the listener taking the code, the token request with byte for byte the same redirect URI, the
// assertion exchanged at the token service; and each failure's text: a wrong state, a browser that never posts, a
// form sent as a GET, a refused or unreadable token answer, the required arguments.
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Plugin/KelmBrowserAzureCredentialsProvider.h"
#include "KelmProviderSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace kelm_browser_azure_provider_test
{
using KelmProviderTest::FakeBrowser;
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmBrowserAzureCredentialsProvider;
using Ovrin::DriverKelmSupport::KelmConfiguration;
using InProcess = KelmProviderTest::WithInProcessBrowser<KelmBrowserAzureCredentialsProvider>;

// A sign-in here takes two requests to the fake: the browser's authorize request, whose page leads
// it to post the code to the plug-in's listener, and the plug-in's own token request.
// ExpectSignedIn reads both from the fake's log and holds them against the port the caller passes
// in. The two success tests differ in the browser and in how they learn that port. The failure
// table compares the list of verdicts, which shows how far each sign-in got before its error.
const std::string TENANT = "zelvane-tenant";
const std::string CLIENT_ID = "zelvane-browser-client";
// Only the fake is told this user; Config sets none. Finding it in the database settings therefore
// shows that the plug-in took it from the sign-in's answer.
const std::string USER = "browser.azure@idp.test";

class KelmBrowserAzureProvider : public KelmProviderTest::ProviderTest
{
protected:
    KelmBrowserAzureProvider() : ProviderTest("azuread") {}

    void SetUp() override
    {
        ProviderTest::SetUp();
        Configure("\"tenant\":\"" + TENANT + "\",\"clientId\":\"" + CLIENT_ID + "\",\"browserUser\":\"" + USER + "\"");
    }

    // A case that has to run into the timeout passes a small value, so the test does not wait out
    // the default.
    static KelmConfiguration Config(std::uint16_t in_timeout = 60)
    {
        KelmConfiguration config = Settings("BrowserAzureAD");
        config.SetIdpTenant(TENANT);
        config.SetClientId(CLIENT_ID);
        config.SetIdpResponseTimeout(in_timeout);
        config.SetListenPort(7890); // not used: the listener takes a port the system chooses
        return config;
    }

    /// The authorize request and the token request agree with each other and with the bound port; the credentials
    /// are the token service's for the assertion of the token.
    void ExpectSignedIn(const Kiv::Auth::KIVCredentials& in_credentials, const std::string& in_listenPort) const
    {
        const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
        // An ASSERT in a helper leaves only the helper: the indexing below is guarded, but the
        // calling test goes on.
        ASSERT_EQ(2u, requests.size());
        // The decoded form, for the token request's field; the pattern below spells the same
        // address percent-encoded, as it stands in the URL.
        const std::string redirect = "http://localhost:" + in_listenPort + "/zelvane/";
        EXPECT_NE("7890", in_listenPort);
        // regex_match has to cover the whole target, so a missing, additional or reordered
        // parameter fails. The tenant and client id go into the pattern as they are and must hold
        // no characters special to a regex. The state differs per sign-in, so its form alone is
        // checked.
        const std::regex authorize("/" + TENANT + "/oauth2/authorize\\?client_id=" + CLIENT_ID +
                                   "&response_type=code&redirect_uri=http%3A%2F%2Flocalhost%3A" + in_listenPort +
                                   "%2Fzelvane%2F&response_mode=form_post&scope=openid&state=[0-9a-z]{32}");
        EXPECT_TRUE(std::regex_match(requests[0].target, authorize)) << requests[0].target;
        EXPECT_EQ("authorize-page", requests[0].verdict);
        const CloudTest::LoggedRequest& token = requests[1];
        EXPECT_EQ("POST /" + TENANT + "/oauth2/token", token.method + " " + token.target);
        EXPECT_EQ("code-token", token.verdict) << "the code authorize issued, the same client and redirect URI";
        const auto fields = KelmProviderTest::FormFields(token.body);
        // The names come in alphabetical order, which puts redirect_uri at index 3, the one read
        // below. If there are fewer fields, at() throws instead of reading past the end.
        EXPECT_EQ((std::vector<std::string>{"client_id", "code", "grant_type", "redirect_uri", "requested_token_type",
                                            "resource", "scope"}),
                  KelmProviderTest::FieldNames(token.body));
        EXPECT_EQ(std::make_pair(std::string("redirect_uri"), redirect), fields.at(3));
        EXPECT_EQ(std::vector<std::string>{"application/json"}, token.HeaderValues("Accept"));
        ExpectIssuedFor(in_credentials, KelmProviderTest::Detail(token, "assertionId"));
    }
};

TEST_F(KelmBrowserAzureProvider, TheCodeFromTheInProcessBrowserEndsInTheTokenServicesCredentials)
{
    InProcess plugin(&log, Config(), {});
    const Kiv::Auth::KIVCredentials credentials = plugin.GetKIVCredentials();
    // The browser's results are read after Join, when it has finished; before that the reply might
    // not be there yet.
    plugin.browser.Join();
    EXPECT_EQ("HTTP/1.1 200 OK", plugin.browser.replyStatusLine) << plugin.browser.failure;
    // The map must hold the port the listener really got. Were it still the configured 7890,
    // ExpectSignedIn would fail.
    ExpectSignedIn(credentials, plugin.Map()["listen_port"]);
    ExpectDatabaseSettings(plugin, USER);
}

TEST_F(KelmBrowserAzureProvider, TheCodeFromTheFakeBrowserEndsInTheTokenServicesCredentials)
{
    for (const char* modes : {"", "silent-first"})
    {
        SCOPED_TRACE(*modes ? modes : "a plain post");
        idp.SkipLoggedRequests();
        // Made before the sign-in, because the launcher opens the browser while GetKIVCredentials
        // runs.
        FakeBrowser browser(modes);
        const auto plugin = Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config());
        ASSERT_NE(nullptr, dynamic_cast<KelmBrowserAzureCredentialsProvider*>(plugin.get()));
        const Kiv::Auth::KIVCredentials credentials = plugin->GetKIVCredentials();
        // The silent connection comes before the post, so the listener has to outlast a client
        // that sends nothing and still take the code from the next one.
        const std::vector<std::string> expected =
            *modes ? std::vector<std::string>{"get", "form", "silent-connection", "post"}
                   : std::vector<std::string>{"get", "form", "post"};
        EXPECT_EQ(expected, browser.Events("post"));
        EXPECT_EQ("HTTP/1.1 200 OK", browser.Answer());
        const std::string target = IdpRequests().at(0).target;
        // The 12 is the length of "localhost%3A". In "localhost%3A40123%2Fzelvane" the port starts
        // after it and ends at the next "%", which gives 40123.
        const std::size_t port = target.find("localhost%3A") + 12;
        // This port comes from the authorize URL itself, so the authorize pattern cannot disagree
        // with it. What it tests is the token request, whose redirect URI must carry the same
        // port.
        ExpectSignedIn(credentials, target.substr(port, target.find('%', port) - port));
        ExpectDatabaseSettings(*plugin, USER);
    }
}

TEST_F(KelmBrowserAzureProvider, WhatAUserMeets)
{
    const std::string noCode = "Failed to retrieve authorization code token. Please verify the connection settings.";
    const struct
    {
        const char* browserModes;
        const char* scenario; // "" for none
        // Short in the rows where no code arrives, as the plug-in waits that long: 2 for the
        // browser that never posts, 3 for the GET. The other rows end as soon as the post is in.
        std::uint16_t timeout;
        std::string text;
        // One entry means that the sign-in stopped before the token request; two mean that the
        // code was taken and the token answer caused the error.
        std::vector<std::string> verdicts; // what the fake answered
        const char* pins;
    } cases[] = {
        {"wrong-state", "", 60, noCode, {"authorize-page"}, "a post whose state is not this sign-in's"},
        {"never-post",
         "",
         2,
         "Connection timeout. Please verify the connection settings.",
         {"authorize-page"},
         "the browser never posts: after idp_response_timeout"},
        {"get", "", 3, noCode, {"authorize-page"}, "the form sent as a GET: refused, and no code comes"},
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
        FakeBrowser browser(c.browserModes);
        KelmBrowserAzureCredentialsProvider plugin(&log, Config(c.timeout), {});
        EXPECT_EQ(c.text, ConnectionErrorOf([&] { plugin.GetKIVCredentials(); })) << c.pins;
        std::vector<std::string> verdicts;
        for (const CloudTest::LoggedRequest& request : IdpRequests())
            verdicts.push_back(request.verdict);
        EXPECT_EQ(c.verdicts, verdicts) << c.pins;
        // Compared as a std::string, since comparing two char pointers would compare addresses and
        // not the text.
        if (std::string("get") == c.browserModes)
        {
            EXPECT_EQ("HTTP/1.1 400 Bad Request", browser.Answer()) << c.pins;
        }
        // Switched off so that the next row, or the checks after the loop, start from the fake's
        // normal answers.
        if (*c.scenario)
            idp.Scenario(c.scenario, false);
    }

    KelmConfiguration noTenant = Config();
    noTenant.SetIdpTenant("");
    noTenant.SetClientId("");
    // The plug-in is made inside the lambda here, so an error from its constructor would be caught
    // as well as one from GetKIVCredentials.
    EXPECT_EQ("Authentication failed, please verify that IDP_TENANT is provided.",
              ConnectionErrorOf([&] { KelmBrowserAzureCredentialsProvider(&log, noTenant, {}).GetKIVCredentials(); }))
        << "both absent: the tenant first";
    // With the tenant back in place, the check gets as far as the client id.
    KelmConfiguration noClient = Config();
    noClient.SetClientId("");
    EXPECT_EQ("Authentication failed, please verify that CLIENT_ID is provided.",
              ConnectionErrorOf([&] { KelmBrowserAzureCredentialsProvider(&log, noClient, {}).GetKIVCredentials(); }));
}
} // namespace kelm_browser_azure_provider_test
