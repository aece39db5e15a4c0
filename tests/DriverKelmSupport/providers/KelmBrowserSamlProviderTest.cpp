// The browser SAML plug-in against the SAML provider's fake (idp.test), with a browser in the test's process and with
// the real launcher opening tests/cloud/fake_browser.py (also after a silent connection): the listener on the
// configured port takes the posted SAMLResponse, whose 76-character lines the plug-in joins again, and the assertion
// is exchanged at the token service; and each failure's text: a port already taken, a browser that never posts, a
// missing or plain-http login URL.
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Plugin/KelmBrowserSamlCredentialsProvider.h"
#include "KelmProviderSupport.h"

#include <gtest/gtest.h>

namespace kelm_browser_saml_provider_test
{
using KelmProviderTest::FakeBrowser;
using KelmTest::ConnectionErrorOf;
using Ovrin::DriverKelmSupport::KelmBrowserSamlCredentialsProvider;
using Ovrin::DriverKelmSupport::KelmConfiguration;
using InProcess = KelmProviderTest::WithInProcessBrowser<KelmBrowserSamlCredentialsProvider>;

const std::string USER = "browser.saml@idp.test";

class KelmBrowserSamlProvider : public KelmProviderTest::ProviderTest
{
protected:
    KelmBrowserSamlProvider() : ProviderTest("browsersaml") {}

    void SetUp() override
    {
        ProviderTest::SetUp();
        Configure("\"listenPort\":" + std::to_string(listenPort) + ",\"user\":\"" + USER + "\"");
    }

    KelmConfiguration Config(std::uint16_t in_timeout = 60) const
    {
        KelmConfiguration config = Settings("BrowserSAML");
        config.SetLoginURL("https://idp.test/login");
        config.SetListenPort(static_cast<std::uint16_t>(listenPort));
        config.SetIdpResponseTimeout(in_timeout);
        return config;
    }

    void ExpectSignedIn(const Kiv::Auth::KIVCredentials& in_credentials) const
    {
        const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ("GET /login", requests[0].method + " " + requests[0].target) << "the login URL unchanged";
        EXPECT_EQ("login-page", requests[0].verdict);
        ExpectIssuedFor(in_credentials, KelmProviderTest::Detail(requests[0], "assertionId"));
    }

    // The port the identity provider posts to; not the default one, so that tests of other fakes may run meanwhile.
    const int listenPort = KelmProviderTest::FreePort();
};

TEST_F(KelmBrowserSamlProvider, TheResponseFromTheInProcessBrowserEndsInTheTokenServicesCredentials)
{
    InProcess plugin(&log, Config(), {});
    const Kiv::Auth::KIVCredentials credentials = plugin.GetKIVCredentials();
    plugin.browser.Join();
    EXPECT_EQ("HTTP/1.1 200 OK", plugin.browser.replyStatusLine) << plugin.browser.failure;
    ExpectSignedIn(credentials);
    ExpectDatabaseSettings(plugin, USER);
}

TEST_F(KelmBrowserSamlProvider, TheResponseFromTheFakeBrowserEndsInTheTokenServicesCredentials)
{
    for (const char* modes : {"", "silent-first"})
    {
        SCOPED_TRACE(*modes ? modes : "a plain post");
        idp.SkipLoggedRequests();
        FakeBrowser browser(modes);
        const auto plugin = Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, Config());
        ASSERT_NE(nullptr, dynamic_cast<KelmBrowserSamlCredentialsProvider*>(plugin.get()));
        const Kiv::Auth::KIVCredentials credentials = plugin->GetKIVCredentials();
        EXPECT_EQ("post", browser.Events("post").back());
        EXPECT_EQ("HTTP/1.1 200 OK", browser.Answer());
        ExpectSignedIn(credentials);
        ExpectDatabaseSettings(*plugin, USER);
    }
}

TEST_F(KelmBrowserSamlProvider, WhatAUserMeets)
{
    {
        // Someone else listens on the port.
        const int taken = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(listenPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        ASSERT_EQ(0, listen(taken, 1));
        FakeBrowser browser;
        KelmBrowserSamlCredentialsProvider plugin(&log, Config(), {});
        EXPECT_EQ("Server couldn't start listening.", ConnectionErrorOf([&] { plugin.GetKIVCredentials(); }));
        close(taken);
        EXPECT_TRUE(IdpRequests().empty()) << "no browser was opened";
    }
    {
        FakeBrowser browser("never-post");
        KelmBrowserSamlCredentialsProvider plugin(&log, Config(2), {});
        EXPECT_EQ("Connection timeout. Please verify the connection settings.",
                  ConnectionErrorOf([&] { plugin.GetKIVCredentials(); }))
            << "after idp_response_timeout";
        EXPECT_EQ("never-post", browser.Events("never-post").back());
    }
    const struct
    {
        std::string loginUrl;
        std::string text;
    } refusals[] = {
        {"", "Authentication failed, please verify that LOGIN_URL is provided."},
        {"http://idp.test/login", "LOGIN_URL is not a valid URL starting with https://."},
    };
    for (const auto& c : refusals)
    {
        idp.SkipLoggedRequests();
        FakeBrowser browser;
        KelmConfiguration config = Config();
        config.SetLoginURL(c.loginUrl);
        KelmBrowserSamlCredentialsProvider plugin(&log, config, {});
        EXPECT_EQ(c.text, ConnectionErrorOf([&] { plugin.GetKIVCredentials(); })) << c.loginUrl;
        EXPECT_TRUE(IdpRequests().empty());
    }
}
} // namespace kelm_browser_saml_provider_test
