// The container provider: which settings it accepts (IsAllowedIp, the token and URI checks, host names resolved through
// the runtime's resolver), and its fetches from the container fake with the authorization token, the grace period
// before expiry and the answers it cannot use.
#include "kiv-sdk-core/auth/GeneralHTTPCredentialsProvider.h"

#include "SanitizerBuild.h"
#include "kiv-c-common/allocator.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-crt/Api.h"
#include "kiv-crt/io/HostResolver.h"
#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/CredentialsFixture.h"
#include "kiv-sdk-core/RoutingHttpClientFactory.h"
#include "kiv-sdk-core/utils/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if OVRIN_TEST_ASAN
// A resolver callback that wrote into the waiter's finished frame would be reported, not silently tolerated.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "detect_stack_use_after_return=1";
}
#endif

namespace container_credentials_test
{
using Kiv::Auth::GeneralHTTPCredentialsProvider;
using Kiv::Auth::IsAllowedIp;
using Kiv::Auth::KIVCredentials;

const char* const MALFORMED = "KIV_CONTAINER_CREDENTIALS_FULL_URI ip address is malformed: ";

class KivContainerCredentials : public CloudTest::CredentialsFixture
{
protected:
    void SetUp() override
    {
        CredentialsFixture::SetUp();
        runtime = std::make_unique<Kiv::Crt::ApiHandle>();
        Secret("fake-contix-secret-");
        Secret("fake-contix-token-");
        Secret(TOKEN);
    }

    /// A provider as the default chain builds it, with the real check.
    static GeneralHTTPCredentialsProvider Make(const std::string& relativeUri, const std::string& fullUri,
                                               const std::string& token = "", const std::string& tokenFile = "")
    {
        return GeneralHTTPCredentialsProvider(relativeUri, fullUri, token, tokenFile, 300000,
                                              GeneralHTTPCredentialsProvider::ShouldCreateGeneralHTTPProvider);
    }

    void TearDown() override
    {
        runtime.reset(); // joins the runtime's threads before the common library is cleaned up
        CredentialsFixture::TearDown();
    }

    static constexpr char TOKEN[] = "container-authorization-token-0001";

    std::unique_ptr<Kiv::Crt::ApiHandle> runtime; // the default resolver of the host-name check
};

// One line per host: whether it may be reached over plain HTTP, and whether that was refused with the Warn line.
TEST_F(KivContainerCredentials, IsAllowedIpTakesLoopbackAndTheContainerServicesOnly)
{
    const std::string podIpv6 = Kiv::EndpointData::kPodCredentialsIpv6;
    struct Case
    {
        std::string host;
        bool allowed;
        bool warned;
    } cases[] = {
        {"127.0.0.1", true, false},                                  // the usual loopback address
        {"127.0.0.255", true, false},                                // the last octet at its largest
        {"127.0.0.256", false, true},                                // one past: malformed, with the Warn line
        {"127.0.0.1a", false, true},                                 // a letter in the last part
        {"127.0.0.", false, false},                                  // the prefix alone is too short to be looked at
        {"127.0.0.1000", false, false},                              // four digits: not loopback, no message
        {"::1", true, false},                                        // IPv6 loopback, compressed
        {"[::1]", true, false},                                      // ... in brackets, as a URI's authority gives it
        {"0:0:0:0:0:0:0:1", true, false},                            // ... written in full
        {"[0:0:0:0:0:0:0:1]", true, false},                          // ... in full and in brackets
        {Kiv::EndpointData::kContainerCredentialsIpv4, true, false}, // the container service
        {Kiv::EndpointData::kPodCredentialsIpv4, true, false},       // the pod service over IPv4
        {podIpv6, true, false},                                      // ... over IPv6
        {"[" + podIpv6 + "]", true, false},                          // ... in brackets
        {"10.0.0.1", false, false},                                  // a private address
        {"127.0.0.1 ", false, true},                                 // compared exactly: no trimming, so malformed
        {"localhost", false, false},                                 // names are resolved by the check, not here
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("host \"" + c.host + "\"");
        log->Clear();
        EXPECT_EQ(IsAllowedIp(c.host), c.allowed);
        EXPECT_EQ(log->AnyLineContains(MALFORMED + c.host), c.warned);
    }
}

// One line per setting: whether the provider makes its endpoint client, and the Warn line when it does not.
TEST_F(KivContainerCredentials, ChecksItsSettingsBeforeMakingTheEndpointClient)
{
    struct Case
    {
        const char* what;
        std::string relativeUri;
        std::string fullUri;
        std::string token;
        bool created;
        const char* warning; // "" for none
    } cases[] = {
        {"a relative URI with a leading slash; the full URI is not looked at", "/v2/credentials", "http://10.0.0.1/x",
         "", true, ""},
        {"a relative URI without a leading slash", "v2/credentials", "", "", false,
         "KIV_CONTAINER_CREDENTIALS_RELATIVE_URI does not begin with /"},
        {"a token holding CR LF", "/v2/credentials", "", "a\r\nb", false,
         "KIV_CONTAINER_AUTHORIZATION_TOKEN env value contains invalid characters (\\r\\n)"},
        {"a token holding a lone line feed", "/v2/credentials", "", "a\nb", true, ""},
        {"HTTPS in capitals, without resolution", "", "HTTPS://creds.example.test/x", "", true, ""},
        {"plain HTTP to loopback", "", "http://127.0.0.1:8080/x", "", true, ""},
        {"plain HTTP to the bracketed IPv6 loopback", "", "http://[::1]:8080/x", "", true, ""},
        {"plain HTTP to a private address, refused after the resolution wait", "", "http://10.0.0.1/x", "", false,
         "is not HTTPS and is not within loop back CIDR: 10.0.0.1"},
        {"neither URI", "", "", "", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log->Clear();
        GeneralHTTPCredentialsProvider provider = Make(c.relativeUri, c.fullUri, c.token);
        EXPECT_EQ(provider.IsValid(), c.created);
        EXPECT_EQ(log->AnyLineContains("Creating GeneralHTTPCredentialsProvider with refresh rate 300000"), c.created);
        if (*c.warning != '\0')
        {
            EXPECT_TRUE(log->AnyLineContains(c.warning));
        }
    }
}

// A host name is allowed when the runtime's resolver finds only loopback addresses for it.
TEST_F(KivContainerCredentials, LocalhostIsAllowedAfterResolution)
{
    EXPECT_FALSE(IsAllowedIp("localhost"));
    EXPECT_TRUE(GeneralHTTPCredentialsProvider::ShouldCreateGeneralHTTPProvider("", "http://localhost:8080/x", ""));
}

// A resolver that keeps the callback, to be answered when the test says, after the waiter has given up.
class HeldResolver : public Kiv::Crt::Io::HostResolver
{
public:
    bool ResolveHost(const Kiv::Crt::String&, const Kiv::Crt::Io::OnHostResolved& onResolved) noexcept override
    {
        m_onResolved = onResolved;
        return true;
    }
    kiv_host_resolver* GetUnderlyingHandle() noexcept override { return nullptr; }
    const kiv_host_resolution_config* GetConfig() noexcept override { return nullptr; }

    /// Answers with one address.
    void Answer(const char* address)
    {
        kiv_string* text = kiv_string_new_from_array(kiv_default_allocator(), reinterpret_cast<const uint8_t*>(address),
                                                     std::strlen(address));
        kiv_host_address record{};
        record.address = text;
        Kiv::Crt::Vector<kiv_host_address> addresses;
        addresses.push_back(record);
        m_onResolved(*this, addresses, 0);
        kiv_string_destroy(text);
    }

private:
    Kiv::Crt::Io::OnHostResolved m_onResolved;
};

// The resolver may answer after the wait has ended: the answer is dropped and touches nothing of the finished
// waiter (its state is shared with the callback, not on the waiter's stack).
TEST_F(KivContainerCredentials, AResolutionAnsweredAfterTheWaitIsHarmless)
{
    HeldResolver resolver;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(Kiv::Auth::ResolvesOnlyToAllowedAddresses(resolver, "late.test", std::chrono::milliseconds(100)));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
    resolver.Answer("127.0.0.1");
    resolver.Answer("10.0.0.1");

    HeldResolver refusing;
    std::thread answer(
        [&refusing]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            refusing.Answer("10.0.0.1"); // not allowed: returns without waking the waiter
        });
    EXPECT_FALSE(Kiv::Auth::ResolvesOnlyToAllowedAddresses(refusing, "mixed.test", std::chrono::milliseconds(300)));
    answer.join();
}

class KivContainerFetch : public KivContainerCredentials
{
protected:
    std::string RelativeUriPath() const { return "/v2/credentials/task-1"; }

    CloudTest::LoopbackFake fake{"contix"};
    CloudTest::ScopedRouting routing{{{Kiv::EndpointData::kContainerCredentialsIpv4, "80", fake.Port()}}};
};

// A relative URI goes to the container service's fixed address (routed to the fake) with the token byte for byte.
TEST_F(KivContainerFetch, FetchesFromTheContainerServiceWithTheToken)
{
    fake.Control(std::string("{\"command\":\"role\",\"token\":\"") + TOKEN + "\"}");
    GeneralHTTPCredentialsProvider provider = Make(RelativeUriPath(), "", TOKEN);
    const KIVCredentials credentials = provider.GetKIVCredentials();
    EXPECT_EQ(credentials.GetKIVAccessKeyId(), "FAKECONTIX1");
    EXPECT_EQ(credentials.GetKIVSecretKey(), "fake-contix-secret-1");
    EXPECT_EQ(credentials.GetSessionToken(), "fake-contix-token-1");            // from the key "Token"
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "FAKECONTIX1"); // an hour ahead: from memory
    const auto requests = fake.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].verdict, "credentials");
    EXPECT_EQ(requests[0].path, RelativeUriPath());
    EXPECT_EQ(requests[0].HeaderValues("Host"), std::vector<std::string>{Kiv::EndpointData::kContainerCredentialsIpv4});
}

// The token file is read at every fetch and used as it is; with CR LF in it the provider is unusable and a fetch goes
// without the header.
TEST_F(KivContainerFetch, ReadsTheTokenFileUnchanged)
{
    const std::string plain = home.Write("token-plain", TOKEN);
    const std::string trailing = home.Write("token-lf", std::string(TOKEN) + "\n");
    const std::string crlf = home.Write("token-crlf", std::string(TOKEN) + "\r\n");

    fake.Control(std::string("{\"command\":\"role\",\"token\":\"") + TOKEN + "\"}");
    GeneralHTTPCredentialsProvider fromFile = Make(RelativeUriPath(), "", "", plain);
    EXPECT_TRUE(fromFile.IsValid());
    EXPECT_EQ(fromFile.GetKIVCredentials().GetKIVAccessKeyId(), "FAKECONTIX1");

    GeneralHTTPCredentialsProvider withLineFeed = Make(RelativeUriPath(), "", "", trailing);
    EXPECT_EQ(withLineFeed.LoadTokenFromFile(), std::string(TOKEN) + "\n"); // nothing trimmed
    EXPECT_TRUE(withLineFeed.IsValid());
    // The provider hands the token to its client unchanged; the HTTP request trims white space at both ends of every
    // header value, so the endpoint receives it without the line feed and accepts it.
    EXPECT_FALSE(withLineFeed.GetKIVCredentials().IsEmpty());
    EXPECT_EQ(fake.Requests().back().verdict, "credentials");
    EXPECT_EQ(fake.Requests().back().HeaderValues("Authorization"), std::vector<std::string>{TOKEN});

    GeneralHTTPCredentialsProvider withCrLf = Make(RelativeUriPath(), "", "", crlf);
    EXPECT_EQ(withCrLf.LoadTokenFromFile(), "");
    EXPECT_FALSE(withCrLf.IsValid());
    EXPECT_TRUE(log->AnyLineContains("file in KIV_CONTAINER_AUTHORIZATION_TOKEN_FILE contains invalid characters"));
    EXPECT_TRUE(withCrLf.GetKIVCredentials().IsEmpty());
    EXPECT_EQ(fake.Requests().back().verdict, "no-token");

    GeneralHTTPCredentialsProvider missing = Make(RelativeUriPath(), "", "", (home.Path() / "none").string());
    EXPECT_FALSE(missing.IsValid());
    EXPECT_TRUE(log->AnyLineContains("failed to open Auth Token file"));
}

// Credentials 4 s from expiry are fetched again on every call; 6 s ahead they come from memory.
TEST_F(KivContainerFetch, FetchesAgainWithinFiveSecondsOfExpiry)
{
    struct Case
    {
        const char* what;
        std::chrono::milliseconds ahead;
        size_t fetchesAfterThreeCalls;
    } cases[] = {
        {"4 s ahead", std::chrono::milliseconds(4000), 3},
        {"6 s ahead", std::chrono::milliseconds(6000), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fake.Reset();
        // The text keeps whole seconds: 4 s ahead is cut to 3 to 4 s, 6 s ahead is rounded up to 6 to 7 s.
        const long long at = (Kiv::Utils::DateTime::Now() + c.ahead).Millis();
        const long long whole = c.ahead.count() < 5000 ? at / 1000 * 1000 : (at / 1000 + 1) * 1000;
        const std::string expiration = Kiv::Utils::DateTime(whole).ToGmtString(Kiv::Utils::DateFormat::ISO_8601);
        fake.Script(RelativeUriPath(), "[{\"status\": 200, \"repeat\": 5, \"body\": \"{\\\"AccessKeyId\\\": "
                                       "\\\"AKNEAR\\\", \\\"SecretAccessKey\\\": \\\"fake-contix-secret-near\\\", "
                                       "\\\"Expiration\\\": \\\"" +
                                           expiration + "\\\"}\"}]");
        GeneralHTTPCredentialsProvider provider = Make(RelativeUriPath(), "");
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "AKNEAR");
        EXPECT_EQ(fake.Requests().size(), c.fetchesAfterThreeCalls);
    }
}

// Without "Expiration" the credentials count as expiring and are fetched again; an answer that is not JSON keeps
// what the provider had.
TEST_F(KivContainerFetch, AnswersItCannotUseLeaveFetchingToTheNextCall)
{
    GeneralHTTPCredentialsProvider provider = Make("", fake.Url(RelativeUriPath()));
    fake.Scenario("no-expiration");
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "FAKECONTIX1");
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "FAKECONTIX2");
    fake.Scenario("no-expiration", false);
    fake.Scenario("non-json");
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "FAKECONTIX2");
    EXPECT_TRUE(log->AnyLineContains("Failed to parse output from ContixCredentialService."));
    fake.Scenario("non-json", false);
    EXPECT_EQ(provider.GetKIVCredentials().GetKIVAccessKeyId(), "FAKECONTIX3");
}

TEST_F(KivContainerFetch, ARefusedProviderAnswersWithEmptyCredentials)
{
    GeneralHTTPCredentialsProvider provider = Make("no-slash", "");
    EXPECT_TRUE(provider.GetKIVCredentials().IsEmpty());
    EXPECT_TRUE(log->AnyLineContains("Contix Credentials client is not initialized."));
    EXPECT_TRUE(fake.Requests().empty());
}
} // namespace container_credentials_test
