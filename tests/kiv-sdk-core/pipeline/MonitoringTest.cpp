// Client-side monitoring over UDP: the settings from the profile and the environment, the attempt and call
// datagrams of a call with retries, what is never sent, and a sender without a listener.
#include "kiv-sdk-core/monitoring/DefaultMonitoring.h"

#include "kiv-sdk-core/PipelineClients.h"
#include "kiv-sdk-core/PrivateHome.h"
#include "kiv-sdk-core/config/ConfigAndCredentialsCacheManager.h"
#include "kiv-sdk-core/http/URI.h"
#include "kiv-sdk-core/monitoring/CoreMetrics.h"
#include "kiv-sdk-core/monitoring/DefaultMonitoringFactory.h"
#include "kiv-sdk-core/net/SimpleUDP.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

using CloudTest::ScriptedAnswer;

namespace MonitoringTestHelpers
{
/// A UDP socket bound to 127.0.0.1 on a port the system picks.
class UdpListener
{
public:
    UdpListener()
    {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the kernel for a free port, so parallel test runs do not collide. The chosen
        // number is known only after bind, which is why getsockname reads the address back.
        address.sin_port = 0;
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    // The destructor closes the descriptor, so copying is deleted: a copy would close the same
    // descriptor a second time.
    ~UdpListener() { close(m_socket); }
    UdpListener(const UdpListener&) = delete;
    UdpListener& operator=(const UdpListener&) = delete;

    unsigned short Port() const { return m_port; }
    /// Every datagram that arrives within the wait after the last one.
    std::vector<std::string> Receive(int waitMs = 500) const
    {
        // The wait starts afresh after each datagram, so the call returns once the socket has been
        // quiet for waitMs. Even with nothing to read it takes the full wait, half a second by
        // default. A timeout (0) and a poll error (-1) both end the loop.
        std::vector<std::string> datagrams;
        pollfd poller{m_socket, POLLIN, 0};
        while (poll(&poller, 1, waitMs) > 0)
        {
            // Larger than the biggest UDP payload over IPv4 (65507 bytes), so recv never cuts a
            // datagram short.
            char buffer[65536];
            ssize_t n = recv(m_socket, buffer, sizeof(buffer), 0);
            if (n < 0)
                break;
            // One recv returns exactly one datagram, so each vector element is one message as
            // sent. The explicit length keeps any zero bytes.
            datagrams.emplace_back(buffer, static_cast<size_t>(n));
        }
        return datagrams;
    }

private:
    int m_socket;
    unsigned short m_port;
};
} // namespace MonitoringTestHelpers

using namespace MonitoringTestHelpers;

class MonitoringTest : public CloudTest::PipelineFixture
{
protected:
    // The monitoring variables are cleared first, so settings from the developer's shell cannot
    // reach the configuration manager or the fixture started after it.
    void SetUp() override
    {
        home.Environment()
            .Unset("KIV_CSM_ENABLED")
            .Unset("KIV_CSM_HOST")
            .Unset("KIV_CSM_PORT")
            .Unset("KIV_CSM_CLIENT_ID");
        Kiv::Config::InitConfigAndCredentialsCacheManager();
        CloudTest::PipelineFixture::SetUp();
    }
    // Undoes SetUp in reverse: the pipeline goes down while the configuration manager still
    // exists. The member home outlives both, since googletest destroys the fixture object only
    // after TearDown.
    void TearDown() override
    {
        CloudTest::PipelineFixture::TearDown();
        Kiv::Config::CleanupConfigAndCredentialsCacheManager();
    }
    /// Restarts monitoring with the current profile and environment, the recording instance first.
    void RestartMonitoring()
    {
        Kiv::Monitoring::CleanupMonitoring();
        // The reload has to come before InitMonitoring, so that monitoring is set up from the
        // profile as it is now and not as it was at SetUp.
        Kiv::Config::s_configManager->ReloadConfigFile();
        Kiv::Monitoring::InitMonitoring({});
    }

    CloudTest::PrivateHome home;
    CloudTest::TestServiceRequest request;
};

TEST_F(MonitoringTest, EnvironmentBeatsProfileAndOffIsTheDefault)
{
    struct Case
    {
        const char* profileValue; // csm_enabled in the default profile, or nullptr
        const char* envValue;     // KIV_CSM_ENABLED, or nullptr
        bool enabled;
    };
    const Case cases[] = {
        {nullptr, nullptr, false}, // nothing set: off
        {"true", nullptr, true},   // the profile alone
        {"true", "false", false},  // the environment wins over the profile
        {nullptr, "TRUE", true},   // compared without case
        {nullptr, "yes", false},   // only "true" switches it on
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.profileValue ? c.profileValue : "-") << " / "
                                        << (c.envValue ? c.envValue : "-"));
        // A case without a profile value writes an empty file, which wipes the setting the case
        // before it left behind.
        home.Write(".kiv/config",
                   c.profileValue ? std::string("[default]\ncsm_enabled = ") + c.profileValue + "\n" : "");
        if (c.envValue)
            home.Environment().Set("KIV_CSM_ENABLED", c.envValue);
        else
            home.Environment().Unset("KIV_CSM_ENABLED");
        Kiv::Config::s_configManager->ReloadConfigFile();
        Kiv::Monitoring::DefaultMonitoringFactory factory;
        // The factory signals "off" by returning an empty pointer, so the conversion to bool is
        // the whole check.
        EXPECT_EQ(static_cast<bool>(factory.CreateMonitoringInstance()), c.enabled);
    }
}

TEST_F(MonitoringTest, TwoRetriesThenSuccessSendFourDatagramsWithoutTheSessionToken)
{
    // The listener comes first because its port goes into KIV_CSM_PORT below. It stays open to the
    // end, and datagrams sent during the call wait in its socket buffer until Receive reads them.
    UdpListener listener;
    home.Environment()
        .Set("KIV_CSM_ENABLED", "true")
        .Set("KIV_CSM_HOST", "127.0.0.1")
        .Set("KIV_CSM_PORT", std::to_string(listener.Port()))
        .Set("KIV_CSM_CLIENT_ID", "client-7");
    // SetUp ran with these variables unset, so monitoring must be restarted to pick them up.
    RestartMonitoring();

    const std::string token = "SESSION-TOKEN-NEVER-SENT";
    // Puts a recognisable token on the request, so the searches below have something to find if a
    // datagram ever carried it.
    request.headers[Kiv::Http::KIV_SECURITY_TOKEN] = token;
    // Only the first answer has a request id; the check on datagrams[0] at the end relies on that.
    http->Enqueue(ScriptedAnswer::Status(503, "", {{"x-nrv-request-id", "r1"}}));
    http->Enqueue(ScriptedAnswer::Status(503, ""));
    http->Enqueue(ScriptedAnswer::Status(200, "<R/>"));
    auto client = MakeXmlClient();
    ASSERT_TRUE(client
                    ->AttemptExhaustively(Kiv::Http::URI("https://svc.kv-east-1.kiv.test/"), request,
                                          Kiv::Http::HttpMethod::HTTP_POST, Kiv::Auth::SIGKIV4_SIGNER)
                    .IsSuccess());

    std::vector<std::string> datagrams = listener.Receive();
    // Three attempts (503, 503, 200) give one datagram each, and the finished call adds a fourth,
    // which comes last.
    ASSERT_EQ(datagrams.size(), 4u);
    std::vector<int> statuses;
    for (size_t i = 0; i < datagrams.size(); ++i)
    {
        SCOPED_TRACE(datagrams[i]);
        EXPECT_EQ(datagrams[i].find(token), std::string::npos);
        EXPECT_EQ(datagrams[i].find("SessionToken"), std::string::npos);
        Kiv::Utils::Json::JsonValue json(datagrams[i]);
        ASSERT_TRUE(json.WasParseSuccessful());
        auto view = json.View();
        EXPECT_EQ(view.GetString("Service"), "TestService");
        EXPECT_EQ(view.GetString("Api"), "TestOperation");
        EXPECT_EQ(view.GetString("ClientId"), "client-7");
        EXPECT_EQ(view.GetInteger("Version"), 1);
        if (i < 3)
        {
            EXPECT_EQ(view.GetString("Type"), "ApiCallAttempt");
            EXPECT_EQ(view.GetString("Fqdn"), "svc.kv-east-1.kiv.test");
            statuses.push_back(view.GetInteger("HttpStatusCode"));
        }
        else
        {
            EXPECT_EQ(view.GetString("Type"), "ApiCall");
            EXPECT_EQ(view.GetInteger("AttemptCount"), 3);
            // Zero although two retries were used, because the last attempt succeeded.
            EXPECT_EQ(view.GetInteger("MaxRetriesExceeded"), 0);
            EXPECT_EQ(view.GetInteger("FinalHttpStatusCode"), 200);
        }
    }
    EXPECT_EQ(statuses, (std::vector<int>{503, 503, 200}));
    Kiv::Utils::Json::JsonValue first(datagrams[0]);
    EXPECT_EQ(first.View().GetString("XNrvRequestId"), "r1");
}

TEST_F(MonitoringTest, OnlyTheEightHttpMetricsAreSentAndTextsAreCut)
{
    UdpListener listener;
    // Built directly, without factory or environment. The 300-character client id exceeds the 256
    // that are sent, as does the user agent below.
    Kiv::Monitoring::DefaultMonitoring monitoring(std::string(300, 'c'), "127.0.0.1", listener.Port());
    auto httpRequest = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(
        Kiv::Http::URI("https://svc.kiv.test/"), Kiv::Http::HttpMethod::HTTP_POST);
    httpRequest->SetHeaderValue("user-agent", std::string(300, 'u'));
    Kiv::Monitoring::CoreMetricsCollection metrics;
    metrics.httpClientMetrics = {{"DnsLatency", 3}, {"DownloadSpeed", 100}, {"Throughput", 200}, {"TcpLatency", 4}};
    // The final true marks the error as retryable, which later makes MaxRetriesExceeded 1. The
    // 600-character message is cut to 512.
    Kiv::Client::HttpResponseOutcome outcome(Kiv::Client::KIVError<Kiv::Client::CoreErrors>(
        Kiv::Client::CoreErrors::THROTTLING, "Throttling", std::string(600, 'm'), true));
    // The same context has to be handed to all three calls. OnFinish receives no outcome, so the
    // final exception in the second datagram comes from what OnRequestFailed recorded earlier.
    void* context = monitoring.OnRequestStarted("S", "A", httpRequest);
    monitoring.OnRequestFailed("S", "A", httpRequest, outcome, metrics, context);
    monitoring.OnFinish("S", "A", httpRequest, context);

    auto datagrams = listener.Receive();
    // One attempt and one call: OnRequestStarted sends nothing itself.
    ASSERT_EQ(datagrams.size(), 2u);
    Kiv::Utils::Json::JsonValue attempt(datagrams[0]);
    auto view = attempt.View();
    EXPECT_EQ(view.GetInteger("DnsLatency"), 3);
    EXPECT_EQ(view.GetInteger("TcpLatency"), 4);
    EXPECT_FALSE(view.KeyExists("DownloadSpeed"));
    EXPECT_FALSE(view.KeyExists("Throughput"));
    EXPECT_EQ(view.GetString("ClientId").size(), 256u);
    EXPECT_EQ(view.GetString("UserAgent").size(), 256u);
    EXPECT_EQ(view.GetString("KivException"), "Throttling");
    EXPECT_EQ(view.GetString("KivExceptionMessage").size(), 512u);
    Kiv::Utils::Json::JsonValue call(datagrams[1]);
    EXPECT_EQ(call.View().GetInteger("MaxRetriesExceeded"), 1); // the last error was retryable
    EXPECT_EQ(call.View().GetString("FinalKivException"), "Throttling");
}

TEST_F(MonitoringTest, ASenderWithoutListenerGoesOn)
{
    int port = 0;
    {
        // The destructor runs at the end of this block, so the port number is kept outside it and
        // nothing listens there when the sends begin.
        UdpListener closed; // a port that had a listener a moment ago
        port = closed.Port();
    }
    Kiv::Net::SimpleUDP udp("127.0.0.1", static_cast<unsigned short>(port), 8192, 8192, true);
    const uint8_t data[] = {'x'};
    // More than one send matters: on a connected UDP socket the refusal caused by one datagram is
    // typically reported by a later call, so a single send might not meet the error.
    for (int i = 0; i < 3; ++i)
        udp.SendData(data, sizeof(data));
    EXPECT_EQ(udp.GetHostAddress(), "127.0.0.1");
    // The top-level domain "invalid" is reserved and never resolves, so this lookup fails on any
    // network.
    Kiv::Net::SimpleUDP unresolvable("no-such-host.invalid", 1, 0, 0, true);
    // No result is checked here; the send only has to return, and the object must then still
    // report an empty address and no connection.
    unresolvable.SendData(data, sizeof(data));
    EXPECT_EQ(unresolvable.GetHostAddress(), "");
    EXPECT_FALSE(unresolvable.IsConnected()); // nothing goes to the wildcard address
}
