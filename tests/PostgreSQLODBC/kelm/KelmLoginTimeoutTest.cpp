// The login time-out over a cloud-identity connect: addresses that accept a connection and never answer (the
// warehouse, the token service, an identity provider, a browser that never comes back) end the connect with the
// time-out's error soon after the time-out, through the driver's connect sequence.
#include "DSI/IConnection.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/SettingsTestUtilities.h"
#include "cloud/LoopbackFake.h"
#include "cloud/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>

using namespace Ovrin;
using Ovrin::Support::ovrin_wstring;

namespace kelm_login_timeout_test
{
constexpr char KEY_ID[] = "AKIDKELMLOGINTIMEOUT";
constexpr char SECRET[] = "kelm-login-timeout-secret";
constexpr int TIME_OUT = 3;                                // the connect's ConnectionTimeout, in seconds
constexpr auto BOUND = std::chrono::seconds(TIME_OUT + 3); // what a connect may take at most

/// A loopback port whose connections the kernel accepts into the backlog and nobody ever reads or answers.
class SilentListener
{
public:
    SilentListener()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_socket < 0 || 0 != bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) ||
            0 != listen(m_socket, 64) || 0 != getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length))
            throw std::runtime_error("cannot listen on loopback");
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(m_socket); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return m_port; }
    std::string Url(const char* in_scheme = "https") const
    {
        return std::string(in_scheme) + "://127.0.0.1:" + std::to_string(m_port);
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

class KelmLoginTimeout : public OvrinTest::DriverFixture
{
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        m_zelvane.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + KEY_ID + "\":\"" + SECRET + "\"}}");
        m_connection = m_environment->CreateConnection();
    }
    void TearDown() override
    {
        m_connection.Reset();
        DriverFixture::TearDown();
    }

    /// A login's keys with ConnectionTimeout, then the case's (an empty value removes a key).
    DSI::DSIConnSettingRequestMap Keys(const std::map<std::string, std::string>& in_case) const
    {
        std::map<std::string, std::string> keys = {
            {"Kelm", "1"},
            {"CaFile", CloudTest::TestCaFile()},
            {"EndpointUrl", m_zelvane.Url()},
            {"ClusterId", "zelvane-test"},
            {"Region", "kv-central-1"},
            {"Server", "localhost"},
            {"Port", "1"},
            {"Database", "dev"},
            {"DisableCache", "1"},
            {"DbUser", "zv_timeout"},
            {"ConnectionTimeout", std::to_string(TIME_OUT)},
        };
        for (const auto& [key, value] : in_case)
        {
            if (value.empty())
                keys.erase(key);
            else
                keys[key] = value;
        }
        DSI::DSIConnSettingRequestMap request;
        for (const auto& [key, value] : keys)
            request[ovrin_wstring::CreateFromUTF8(key)] = Support::Variant(ovrin_wstring::CreateFromUTF8(value));
        return request;
    }

    /// The connect's failure as "key|parameters|SQLSTATE", and how long it took.
    std::pair<std::string, std::chrono::steady_clock::duration> Connect(const DSI::DSIConnSettingRequestMap& in_keys)
    {
        const auto start = std::chrono::steady_clock::now();
        std::string failure = "connected";
        try
        {
            m_connection->Connect(in_keys);
        }
        catch (const Support::ErrorException& e)
        {
            failure = e.GetMessageKeyOrText().GetAsUTF8();
            for (const ovrin_wstring& parameter : e.GetMessageParams())
                failure += "|" + parameter.GetAsUTF8();
            failure += "|" + std::string(Support::DIAG_TIMEOUT_EXPIRED == e.GetStateKey() ? "HYT00" : "other");
        }
        return {failure, std::chrono::steady_clock::now() - start};
    }

    CloudTest::LoopbackFake m_zelvane{"zelvane", CloudTest::LoopbackFake::Options{.tls = true}};
    Support::AutoPtr<DSI::IConnection> m_connection;
};

// Mend: the login time-out bounds the cloud calls of the login: each gets at most the time left and the connect
// fails with the time-out's error (HYT00) once it has run out, where a silent address held it for the HTTP client's
// own limits and retries (51 s for a time-out of 10 s).
TEST_F(KelmLoginTimeout, ASilentAddressEndsTheConnectWithTheTimeOut)
{
    const SilentListener silent;
    OvrinTest::ScopedEnv browser("BROWSER", "/bin/true"); // opens nothing: the provider's answer never comes
    const std::map<std::string, std::map<std::string, std::string>> cases = {
        {"the warehouse", {{"AccessKeyID", KEY_ID}, {"SecretAccessKey", SECRET}, {"EndpointUrl", silent.Url()}}},
        {"the token service",
         {{"plugin_name", "JwtKelmAuthPlugin"},
          {"web_identity_token", "a.e30.c"},
          {"role_qox", "qox:kiv:kelm::100000000001:role/zelvane-jwt"},
          {"VrelEndpointUrl", silent.Url()}}},
        {"an identity provider",
         {{"plugin_name", "ADFS"},
          {"idp_host", "127.0.0.1"},
          {"idp_port", std::to_string(silent.Port())},
          {"UID", "zv_timeout"},
          {"PWD", "idp-password"}}},
        {"a browser sign-in whose provider never posts",
         {{"plugin_name", "BrowserSAML"}, {"login_url", silent.Url() + "/login"}, {"listen_port", "0"}}},
    };
    for (const auto& [what, keys] : cases)
    {
        const auto [failure, took] = Connect(Keys(keys));
        EXPECT_EQ("VUDKelmLoginTimeout|" + std::to_string(TIME_OUT) + "|HYT00", failure) << what;
        EXPECT_LT(took, BOUND) << what << ": " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                               << " ms";
    }
}

// Without a time-out nothing changes, and a cloud part that ends in time leaves the session the time that is left.
TEST_F(KelmLoginTimeout, InTimeTheSessionsOwnFailureStays)
{
    const auto [failure, took] =
        Connect(Keys({{"AccessKeyID", KEY_ID}, {"SecretAccessKey", SECRET}, {"ConnectionTimeout", "30"}}));
    EXPECT_EQ(0u, failure.find("VUDConnectionError|")) << failure; // the closed port of the session
    EXPECT_LT(took, std::chrono::seconds(10));
}
} // namespace kelm_login_timeout_test
