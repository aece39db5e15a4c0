// The identity login in the driver's connect sequence, against the warehouse fake (no session can be opened: the
// server's port is closed): the identity client ends with every connect, also a failed one, and new credentials are
// stored before the session is tried, so that the same keys connect again from the cache.
#include "DSI/IConnection.h"
#include "PostgreSQLODBC/Kelm/VUDKelmClient.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "Support/ErrorException.h"
#include "cloud/LoopbackFake.h"
#include "kiv-sdk-core/Kiv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::ovrin_wstring;

namespace kelm_connection_test
{
constexpr char KEY_ID[] = "AKIDKELMCONNECTION";
constexpr char SECRET[] = "kelm-connection-secret";

class KelmConnection : public OvrinTest::DriverFixture
{
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        m_fake.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + KEY_ID + "\":\"" + SECRET + "\"}}");
        m_connection = m_environment->CreateConnection();
    }
    void TearDown() override
    {
        m_connection.Reset();
        DriverFixture::TearDown();
    }

    DSI::DSIConnSettingRequestMap Keys(const std::string& in_dbUser) const
    {
        DSI::DSIConnSettingRequestMap keys;
        const auto put = [&](const wchar_t* in_key, const std::string& in_value)
        { keys[ovrin_wstring(in_key)] = Support::Variant(ovrin_wstring::CreateFromUTF8(in_value)); };
        put(L"Kelm", "1");
        put(L"AccessKeyID", KEY_ID);
        put(L"SecretAccessKey", SECRET);
        put(L"EndpointUrl", m_fake.Url());
        put(L"CaFile", CloudTest::TestCaFile());
        put(L"ClusterId", "zelvane-test");
        put(L"Region", "kv-central-1");
        put(L"DbUser", in_dbUser);
        put(L"Server", "localhost");
        put(L"Port", "1"); // nothing listens: the session cannot be opened
        put(L"Database", "dev");
        return keys;
    }

    /// The connect's failure: its message key.
    std::string FailedConnect(const DSI::DSIConnSettingRequestMap& in_keys)
    {
        try
        {
            m_connection->Connect(in_keys);
        }
        catch (const Support::ErrorException& e)
        {
            return e.GetMessageKeyOrText().GetAsUTF8();
        }
        return "connected";
    }

    /// The fake's verdicts (its log is read through the SDK's JSON reader, which needs the SDK running).
    std::vector<std::string> Verdicts() const
    {
        Kiv::SDKOptions options;
        Kiv::InitAPI(options);
        std::vector<std::string> verdicts;
        for (const CloudTest::LoggedRequest& request : m_fake.Requests())
            verdicts.push_back(request.verdict);
        Kiv::ShutdownAPI(options);
        return verdicts;
    }

    CloudTest::LoopbackFake m_fake{"zelvane", CloudTest::LoopbackFake::Options{.tls = true}};
    Support::AutoPtr<DSI::IConnection> m_connection;
};

// A connect that fails in the warehouse call, and one that fails opening the session, each leave no identity
// client, so the cloud SDK has stopped while the connection lives on.
TEST_F(KelmConnection, TheIdentityClientEndsWithAFailedConnect)
{
    m_fake.Scenario("ClusterNotFound");
    EXPECT_EQ("VUDKelmServiceError", FailedConnect(Keys("kelm_conn_a")));
    EXPECT_EQ(0u, VUDKelmClient::GetLiveClientCount());
    EXPECT_EQ(0u, Kiv::GetInitCount());
    m_fake.Scenario("ClusterNotFound", false);
    EXPECT_NE("connected", FailedConnect(Keys("kelm_conn_b")));
    EXPECT_EQ(0u, VUDKelmClient::GetLiveClientCount());
    EXPECT_EQ(0u, Kiv::GetInitCount());
}

// The credentials are stored as soon as they are obtained: the same keys again are served from the cache (no call),
// other groups are not.
TEST_F(KelmConnection, TheSameKeysConnectFromTheCache)
{
    const DSI::DSIConnSettingRequestMap keys = Keys("kelm_conn_cached");
    EXPECT_NE("connected", FailedConnect(keys));
    EXPECT_NE("connected", FailedConnect(keys));
    EXPECT_EQ(std::vector<std::string>{"GetClusterCredentials"}, Verdicts());
    DSI::DSIConnSettingRequestMap grouped = keys;
    grouped[ovrin_wstring(L"DbGroups")] = Support::Variant(ovrin_wstring(L"g"));
    EXPECT_NE("connected", FailedConnect(grouped));
    EXPECT_EQ((std::vector<std::string>{"GetClusterCredentials", "GetClusterCredentials"}), Verdicts());
}
} // namespace kelm_connection_test
