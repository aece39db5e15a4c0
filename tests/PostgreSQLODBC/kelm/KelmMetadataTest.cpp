// What a cloud-identity connect asks the instance-metadata service, per kind of login, through the driver's connect
// sequence against the warehouse, token-service and metadata fakes of one shared state (no session can be opened:
// the server's port is closed).
#include "DSI/IConnection.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "Support/ErrorException.h"
#include "Support/SettingsTestUtilities.h"
#include "cloud/LoopbackFake.h"
#include "cloud/TestSupport.h"
#include "kiv-sdk-core/Kiv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Ovrin;
using Ovrin::Support::ovrin_wstring;

namespace kelm_metadata_test
{
constexpr char KEY_ID[] = "AKIDKELMMETADATA";
constexpr char SECRET[] = "kelm-metadata-secret";
constexpr char ROLE[] = "qox:kiv:kelm::100000000001:role/zelvane-metadata";
constexpr char ZONE_PATH[] = "/latest/meta-data/placement/availability-zone";

class KelmMetadata : public OvrinTest::DriverFixture
{
protected:
    static CloudTest::LoopbackFake::Options Shared(const CloudTest::TemporaryDirectory& in_shared, bool in_tls)
    {
        CloudTest::LoopbackFake::Options options;
        options.tls = in_tls;
        options.sharedDirectory = in_shared.Path().string();
        return options;
    }

    void SetUp() override
    {
        DriverFixture::SetUp();
        for (const CloudTest::LoopbackFake* fake : {&m_zelvane, &m_vrel})
            fake->Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + KEY_ID + "\":\"" + SECRET + "\"}}");
        m_vrel.Control("{\"command\":\"role\",\"webIdentityDuration\":900}");
        std::ofstream(m_files.Path() / "config")
            << "[profile md-chain]\nrole_qox = " << ROLE << "\nsource_profile = md-base\n";
        std::ofstream(m_files.Path() / "credentials")
            << "[md-base]\nkiv_access_key_id = " << KEY_ID << "\nkiv_secret_access_key = " << SECRET << "\n";
        m_connection = m_environment->CreateConnection();
    }
    void TearDown() override
    {
        m_connection.Reset();
        DriverFixture::TearDown();
    }

    /// The keys every login of the table has, then the kind's (an empty value removes a key).
    DSI::DSIConnSettingRequestMap Keys(const std::map<std::string, std::string>& in_kind) const
    {
        std::map<std::string, std::string> keys = {
            {"Kelm", "1"},
            {"CaFile", CloudTest::TestCaFile()},
            {"EndpointUrl", m_zelvane.Url()},
            {"VrelEndpointUrl", m_vrel.Url()},
            {"Server", "localhost"},
            {"Port", "1"}, // nothing listens: the session cannot be opened
            {"Database", "dev"},
            {"DisableCache", "1"},
            {"DbUser", "zv_metadata"},
        };
        for (const auto& [key, value] : in_kind)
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

    /// A JWT the token-service fake accepts, minted for the run.
    std::string MintJwt() const
    {
        const CloudTest::CommandResult minted =
            CloudTest::RunCommand(std::string(CloudTest::Python3()) + " -B " + CloudTest::TestScript("cloud/mint.py") +
                                  " jwt --claims '{\"sub\": \"zv-metadata\"}' --shared " + m_shared.Path().string());
        EXPECT_EQ(0, minted.exitCode);
        return minted.output.substr(0, minted.output.find('\n'));
    }

    /// The metadata fake's log since the last call: the requests to the availability zone and all of them.
    std::pair<std::size_t, std::size_t> MetadataRequests()
    {
        Kiv::SDKOptions options;
        Kiv::InitAPI(options); // the fake's log is read through the SDK's JSON reader
        const std::vector<CloudTest::LoggedRequest> requests = m_metadata.Requests();
        Kiv::ShutdownAPI(options);
        std::size_t zone = 0;
        for (std::size_t i = m_seen; i < requests.size(); ++i)
            zone += ZONE_PATH == requests[i].path ? 1 : 0;
        const std::size_t all = requests.size() - m_seen;
        m_seen = requests.size();
        return {zone, all};
    }

    /// The connect's failure, its message key ("" when the cloud part passed and only the session failed).
    std::string Connect(const DSI::DSIConnSettingRequestMap& in_keys)
    {
        try
        {
            m_connection->Connect(in_keys);
        }
        catch (const Support::ErrorException& e)
        {
            std::string text = e.GetMessageKeyOrText().GetAsUTF8();
            if ("VUDConnectionError" == text)
                return "";
            for (const ovrin_wstring& parameter : e.GetMessageParams())
                text += "|" + parameter.GetAsUTF8();
            return text;
        }
        return "connected";
    }

    CloudTest::TemporaryDirectory m_shared;
    CloudTest::TemporaryDirectory m_files;
    CloudTest::LoopbackFake m_zelvane{"zelvane", Shared(m_shared, true)};
    CloudTest::LoopbackFake m_vrel{"vrel", Shared(m_shared, true)};
    CloudTest::LoopbackFake m_metadata{"metadata", Shared(m_shared, false)};
    Support::AutoPtr<DSI::IConnection> m_connection;
    std::size_t m_seen = 0;
};

// Mend: a login whose connection names the region (the key, a six-label server, a stored profile's look-up with the
// key) sends the instance-metadata service nothing, where each client configuration used to ask it first (outside
// the cloud a wait of seconds per login); the instance profile asks it for its keys only. A login that names no
// region anywhere asks it in the cloud SDK's order.
TEST_F(KelmMetadata, RequestsPerLoginKind)
{
    OvrinTest::ScopedEnv enabled("KIV_HOSTIX_METADATA_DISABLED", std::nullopt);
    OvrinTest::ScopedEnv endpoint("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", m_metadata.Url());
    OvrinTest::ScopedEnv noDefault("KIV_DEFAULT_REGION", std::nullopt);
    OvrinTest::ScopedEnv noRegion("KIV_REGION", std::nullopt);
    OvrinTest::ScopedEnv config("KIV_CONFIG_FILE", (m_files.Path() / "config").string());
    OvrinTest::ScopedEnv credentials("KIV_SHARED_CREDENTIALS_FILE", (m_files.Path() / "credentials").string());
    const std::map<std::string, std::string> keys = {
        {"AccessKeyID", KEY_ID}, {"SecretAccessKey", SECRET}, {"ClusterId", "zelvane-test"}};
    const auto with = [&](std::map<std::string, std::string> in_more)
    {
        in_more.insert(keys.begin(), keys.end());
        return in_more;
    };
    // The stored profile's look-up goes to the warehouse's own address, which nothing answers offline: a login
    // time-out of 2 s ends its retries, and it fails with "not found" or the time-out ("*": any failure).
    const std::string failed = "*";
    struct Kind
    {
        const char* what;
        std::map<std::string, std::string> keys;
        std::size_t zone;         // requests for the region
        bool othersAllowed;       // other metadata requests (the instance's keys)
        bool zoneAtLeast = false; // zone is a lower bound
        std::string error = "";   // the connect's failure before the session ("" for none)
    };
    const Kind kinds[] = {
        {"static keys and Region", with({{"Region", "kv-central-1"}}), 0, false},
        {"static keys, the region of a six-label server",
         with({{"Server", "zelvane-test.acct.kv-central-1.zelvane.kiv.test"}}), 0, false},
        {"static keys without a server: DescribeClusters first", with({{"Region", "kv-central-1"}, {"Server", ""}}), 0,
         false},
        {"static keys, the identity's groups", with({{"Region", "kv-central-1"}, {"group_federation", "1"}}), 0, false},
        {"a serverless workgroup", with({{"Server", "zelvane-wg.acct.kv-central-1.zelvane-serverless.kiv.test"}}), 0,
         false},
        {"a role-chain profile",
         {{"AuthType", "Profile"}, {"Profile", "md-chain"}, {"ClusterId", "zelvane-test"}, {"Region", "kv-central-1"}},
         0,
         false},
        {"the JWT plug-in",
         {{"plugin_name", "JwtKelmAuthPlugin"},
          {"web_identity_token", MintJwt()},
          {"role_qox", ROLE},
          {"ClusterId", "zelvane-test"},
          {"Region", "kv-central-1"}},
         0,
         false},
        {"a stored profile's look-up, Region in the connection string",
         {{"AuthProfile", "zelvane-test-profile"},
          {"AccessKeyID", KEY_ID},
          {"SecretAccessKey", SECRET},
          {"Region", "kv-central-1"},
          {"ConnectionTimeout", "2"}},
         0,
         false,
         false,
         failed},
        {"a stored profile's look-up with no region named: the cloud SDK asks",
         {{"AuthProfile", "zelvane-test-profile"},
          {"AccessKeyID", KEY_ID},
          {"SecretAccessKey", SECRET},
          {"ConnectionTimeout", "2"}},
         1,
         true,
         true,
         failed},
        // The instance-profile loader of the cloud SDK asks for the instance's region beside its keys, once, from a
        // service that answers there; no client configuration asks.
        {"the instance profile: its keys",
         {{"InstanceProfile", "1"}, {"ClusterId", "zelvane-test"}, {"Region", "kv-central-1"}},
         1,
         true},
        {"the default chain (the instance's keys at its end)",
         {{"ClusterId", "zelvane-test"}, {"Region", "kv-central-1"}},
         1,
         true},
        {"nothing names a region: the cloud SDK asks", keys, 1, true, true},
    };
    for (const Kind& kind : kinds)
    {
        const std::string failure = Connect(Keys(kind.keys));
        if ("*" == kind.error)
        {
            EXPECT_NE("", failure) << kind.what;
        }
        else
        {
            EXPECT_EQ(kind.error, failure) << kind.what;
        }
        const auto [zone, all] = MetadataRequests();
        if (kind.zoneAtLeast)
        {
            EXPECT_LE(kind.zone, zone) << kind.what;
        }
        else
        {
            EXPECT_EQ(kind.zone, zone) << kind.what;
        }
        if (!kind.othersAllowed)
        {
            EXPECT_EQ(0u, all) << kind.what;
        }
    }
}
} // namespace kelm_metadata_test
