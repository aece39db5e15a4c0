// Both browser plug-ins as users sign in: Debian's chromium, headless (tests/cloud/headless-chromium), opened by the
// real launcher at the provider's page, which submits itself to the real listener; chromium sends what a browser
// sends (its own headers, a keep-alive connection, a request for /favicon.ico afterwards), and the sign-in ends in the
// token service's credentials.
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Plugin/KelmBrowserAzureCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmBrowserSamlCredentialsProvider.h"
#include "KelmProviderSupport.h"

#include <gtest/gtest.h>

#include <signal.h>

namespace kelm_chromium_provider_test
{
using Ovrin::DriverKelmSupport::KelmConfiguration;

/// chromium as $BROWSER for the test's life, in a new empty profile; stopped afterwards with everything it started
/// (the processes of the session the launcher made for it).
class Chromium
{
public:
    // Only environment variables are set here; no browser starts until the plug-in's launcher runs
    // $BROWSER. An object of this class must therefore exist before the sign-in begins.
    Chromium()
    {
        m_environment.Set("BROWSER", CloudTest::TestScript("cloud/headless-chromium"))
            .Set("HEADLESS_CHROMIUM_CERTIFICATE", KelmProviderTest::Namespace::Get().serverCertificate)
            .Set("HEADLESS_CHROMIUM_PROFILE", m_profile.Path().string())
            .Set("HEADLESS_CHROMIUM_PID_FILE", (m_folder.Path() / "pid").string());
    }

    // Runs before the members are destroyed, so the pid file can still be read and the profile
    // folder outlives the processes using it. An empty or absent pid file means no browser was
    // started, and there is nothing to stop.
    ~Chromium()
    {
        const std::string pid = KelmProviderTest::FileText(m_folder.Path() / "pid");
        if (pid.empty())
            return;
        const pid_t session = std::stoi(pid);
        // Each signal gets 100 polls of 50 ms, about 5 s: SIGTERM lets the processes end by
        // themselves, SIGKILL takes those that remain. The failure below is thus reported after
        // about 10 s at the earliest.
        for (const int signal : {SIGTERM, SIGKILL})
        {
            for (int attempt = 0; attempt < 100; ++attempt)
            {
                // Read anew at each poll, since the browser's processes end at different times and
                // may start others meanwhile.
                const std::vector<pid_t> members = Members(session);
                if (members.empty())
                    return;
                // Signals go out on the first poll of a round only; the other polls just wait. A
                // process that appears later is caught by the fresh scan of the SIGKILL round.
                if (0 == attempt)
                {
                    for (const pid_t member : members)
                        kill(member, signal);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        ADD_FAILURE() << "chromium's processes did not end";
    }

    /// chromium's own output.
    std::string Output() const { return KelmProviderTest::FileText(m_profile.Path() / "chromium.log"); }

private:
    /// The live processes of the session.
    static std::vector<pid_t> Members(pid_t in_session)
    {
        std::vector<pid_t> members;
        for (const auto& entry : std::filesystem::directory_iterator("/proc"))
        {
            const std::string name = entry.path().filename().string();
            // Only the all-digit entries of /proc are processes; names such as "self" or "meminfo"
            // are passed over.
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // pid (comm) state ppid pgrp session ...: the fields after the last ")".
            const std::string stat = KelmProviderTest::FileText(entry.path() / "stat");
            // The command name may itself hold blanks and parentheses, hence the search from the
            // end: "812 (a) b) S 1 812 812" leaves " S 1 812 812". If the process ended since the
            // listing, the text is empty, rfind gives npos, npos + 1 wraps to 0, and the
            // extraction below simply fails.
            std::istringstream fields(stat.substr(stat.rfind(')') + 1));
            std::string state;
            pid_t parent = 0;
            pid_t group = 0;
            pid_t session = 0;
            // A zombie has already ended and only waits for its parent to collect it. No signal
            // removes it, so counting it would keep the destructor waiting for nothing.
            if (fields >> state >> parent >> group >> session && session == in_session && "Z" != state)
                members.push_back(std::stoi(name));
        }
        return members;
    }

    // The folders are declared before the environment, so they exist when the constructor takes
    // their paths, and the environment is destroyed before them.
    CloudTest::TemporaryDirectory m_profile;
    CloudTest::TemporaryDirectory m_folder;
    CloudTest::ScopedEnvironment m_environment;
};

class KelmChromiumSamlProvider : public KelmProviderTest::ProviderTest
{
protected:
    KelmChromiumSamlProvider() : ProviderTest("browsersaml") {}
};

TEST_F(KelmChromiumSamlProvider, ChromiumSignsInAtTheSamlProvider)
{
    // One number goes both to the fake and to the plug-in's settings: the provider's page has to
    // post to the port on which the plug-in listens.
    const int listenPort = KelmProviderTest::FreePort();
    Configure("\"listenPort\":" + std::to_string(listenPort) + ",\"user\":\"chromium.saml@idp.test\"");
    Chromium chromium;
    KelmConfiguration config = Settings("BrowserSAML");
    config.SetLoginURL("https://idp.test/login");
    config.SetListenPort(static_cast<std::uint16_t>(listenPort));
    config.SetIdpResponseTimeout(60);
    const auto plugin = Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, config);
    Kiv::Auth::KIVCredentials credentials;
    ASSERT_EQ("<no error>", KelmTest::ConnectionErrorOf([&] { credentials = plugin->GetKIVCredentials(); }))
        << chromium.Output();
    const std::vector<CloudTest::LoggedRequest> requests = IdpRequests();
    // The browser carries the assertion straight to the plug-in's listener, so the provider's log
    // holds the login page and nothing else.
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("login-page", requests[0].verdict);
    ExpectIssuedFor(credentials, KelmProviderTest::Detail(requests[0], "assertionId"));
    ExpectDatabaseSettings(*plugin, "chromium.saml@idp.test");
}

class KelmChromiumAzureProvider : public KelmProviderTest::ProviderTest
{
protected:
    KelmChromiumAzureProvider() : ProviderTest("azuread") {}
};

TEST_F(KelmChromiumAzureProvider, ChromiumSignsInAtAzureAd)
{
    Configure(
        R"("tenant":"zelvane-tenant","clientId":"zelvane-browser-client","browserUser":"chromium.azure@idp.test")");
    Chromium chromium;
    KelmConfiguration config = Settings("BrowserAzureAD");
    // Tenant and client ID repeat what the fake was told above. No listen port is set here, unlike
    // in the SAML test.
    config.SetIdpTenant("zelvane-tenant");
    config.SetClientId("zelvane-browser-client");
    config.SetIdpResponseTimeout(60);
    const auto plugin = Ovrin::DriverKelmSupport::KelmFactory::CreatePluginCredentialsProvider(&log, config);
    Kiv::Auth::KIVCredentials credentials;
    ASSERT_EQ("<no error>", KelmTest::ConnectionErrorOf([&] { credentials = plugin->GetKIVCredentials(); }))
        << chromium.Output();
    std::vector<std::string> verdicts;
    for (const CloudTest::LoggedRequest& request : IdpRequests())
        verdicts.push_back(request.verdict);
    // The browser's page comes first, then the exchange of the code it yielded. The check is fatal
    // because the next line indexes the second request, whose details name the minted assertion.
    ASSERT_EQ((std::vector<std::string>{"authorize-page", "code-token"}), verdicts);
    ExpectIssuedFor(credentials, KelmProviderTest::Detail(IdpRequests()[1], "assertionId"));
    ExpectDatabaseSettings(*plugin, "chromium.azure@idp.test");
}
} // namespace kelm_chromium_provider_test
