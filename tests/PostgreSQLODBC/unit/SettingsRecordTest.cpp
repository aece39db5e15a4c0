// The settings record: every field's default against the specified table, copies equal field by field (a change
// in any one field tells them apart), and the reset by move-assignment from a default record.
#include "PostgreSQLODBC/Core/VUDSettings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <type_traits>
#include <utility>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;

namespace settings_record_test
{
/// The field's value as text: texts in brackets (NULL as <null>), numbers and booleans in decimal.
std::string FieldText(const std::string& in_value)
{
    return "[" + in_value + "]";
}
std::string FieldText(const Support::ovrin_wstring& in_value)
{
    return in_value.IsNull() ? "<null>" : "[" + in_value.GetAsUTF8() + "]";
}
template <typename T> std::string FieldText(T in_value)
{
    return std::to_string(static_cast<long long>(in_value));
}

/// A value of the field's type other than the default.
void Change(std::string& io_value)
{
    io_value += "x";
}
void Change(Support::ovrin_wstring& io_value)
{
    io_value = Support::ovrin_wstring(L"x");
}
void Change(bool& io_value)
{
    io_value = !io_value;
}
void Change(DriverSupport::DSMinTLSVersion& io_value)
{
    io_value = DriverSupport::DS_TLS_1_3;
}
template <typename T> void Change(T& io_value)
{
    io_value = static_cast<T>(io_value + 7);
}

// The defaults of a default-constructed record, listed field by field (NULL for the wide texts).
const char* const DEFAULTS =
    "m_server=[] m_user=[] m_password=[] m_database=[] m_sslMode=[] m_proxyHost=[] m_proxyCredentials=[] "
    "m_httpsProxyHost=[] m_httpsProxyUser=[] m_httpsProxyPassword=[] m_applicationName=<null> m_sslCertPath=<null> "
    "m_sslClientCertPath=<null> m_sslClientKeyPath=<null> m_keepAlive=1 m_keepAliveTime=0 m_keepAliveInterval=0 "
    "m_keepAliveCount=0 m_port=0 m_fetchSize=100 m_maxVarchar=255 m_maxLongVarchar=8190 m_maxBytea=255 "
    "m_proxyPort=0 m_httpsProxyPort=0 m_clientProtocolVersion=0 m_connectionTimeout=0 m_vrelConnectionTimeout=0 "
    "m_minTls=4 m_isODBC3=1 m_useUnicode=1 m_textAsLongVarchar=0 m_byteaAsLongVarBinary=1 m_moneyAsDecimal=0 "
    "m_timetzAsVarchar=0 m_singleRowMode=0 m_boolsAsChar=0 m_useDeclareFetch=0 m_useMultipleStatements=0 "
    "m_useSystemTrustStore=1 m_allowSelfSignedServerCert=0 m_checkCertRevocation=0 m_enforceSingleStatement=0 "
    "m_idpUseHttpsProxy=0 m_useKerberos=0 m_externalTablesEnabled=0 m_enableTableTypes=0 m_readOnly=0 "
    "m_databaseMetadataCurrentDbOnly=1 m_datashareEnabled=0 m_accessKeyId=[] m_secretAccessKey=[] "
    "m_sessionToken=[] m_region=[] m_clusterId=[] m_profile=[] m_dbUser=[] m_authType=[] m_caPath=[] m_caFile=[] "
    "m_partnerSpId=[] m_loginToRp=[] m_appName=[] m_duration=0 m_idpPort=0 m_pluginName=[] m_dbGroups=<null> "
    "m_endpointUrl=<null> m_vrelEndpointUrl=<null> m_vpcEndpointUrl=<null> m_idpHost=<null> m_idpTenant=[] "
    "m_idpResponseTimeout=0 m_loginUrl=[] m_dbGroupsFilter=[] m_listenPort=0 m_clientSecret=[] m_clientId=[] "
    "m_appId=<null> m_preferredRole=<null> m_webIdentityToken=[] m_providerName=[] m_authProfile=[] "
    "m_sessionApplicationName=[] m_scope=[] m_roleQox=[] m_roleSessionName=[] m_kelmAuthentication=0 "
    "m_disableCache=0 m_forceLowercase=0 m_autoCreate=0 m_sslInsecure=0 m_instanceProfile=0 m_enableKivSdkLogs=0 "
    "m_groupFederation=0";

std::string AllFields(const VUDSettings& in_settings)
{
    std::ostringstream text;
#define VUD_SETTINGS_FIELD(TYPE, NAME, DEFAULT) text << (#NAME "=") << FieldText(in_settings.NAME) << ' ';
#include "PostgreSQLODBC/Core/VUDSettings.def"
    std::string fields = text.str();
    fields.pop_back();
    return fields;
}

TEST(VUDSettingsRecord, Defaults)
{
    EXPECT_EQ(DEFAULTS, AllFields(VUDSettings()));
}

// The credentials cache keeps whole copies and compares them: every field takes part.
TEST(VUDSettingsRecord, CopiesCompareFieldByField)
{
    const VUDSettings original;
#define VUD_SETTINGS_FIELD(TYPE, NAME, DEFAULT)                                                                        \
    {                                                                                                                  \
        VUDSettings changed;                                                                                           \
        Change(changed.NAME);                                                                                          \
        EXPECT_FALSE(changed == original) << #NAME;                                                                    \
        VUDSettings copy(changed);                                                                                     \
        EXPECT_TRUE(copy == changed) << #NAME;                                                                         \
        VUDSettings assigned;                                                                                          \
        assigned = changed;                                                                                            \
        EXPECT_TRUE(assigned == changed) << #NAME;                                                                     \
    }
#include "PostgreSQLODBC/Core/VUDSettings.def"
    static_assert(std::is_copy_constructible_v<VUDSettings> && std::is_nothrow_move_assignable_v<VUDSettings>);
}

// A connect starts from a default record: nothing of an earlier connect survives.
TEST(VUDSettingsRecord, MoveResetForgetsTheEarlierConnect)
{
    VUDSettings settings;
    settings.m_proxyHost = "proxy.example";
    settings.m_sslCertPath = Support::ovrin_wstring(L"/etc/ca.pem");
    settings.m_port = 5439;
    settings.m_boolsAsChar = true;
    settings = VUDSettings();
    EXPECT_EQ(DEFAULTS, AllFields(settings));
}
} // namespace settings_record_test
