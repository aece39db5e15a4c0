// The library's general branding: with both suffixes SetProductInfo gives the settings reader the ini file name and
// the variable that locates it, derived from the default vendor when no product file says otherwise.
#include "DSI/DSITestSupport.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"

#include <gtest/gtest.h>

using namespace Ovrin::DriverSupport;
using namespace Ovrin::Support;

namespace product_helper_test
{
class ProductHelperTest : public OvrinTest::WithSettings
{
protected:
    void TearDown() override
    {
        // Back to the library's own suffix, which the suite's other tests use.
        DSProductHelper::SetProductInfo(ovrin_wstring(L"absent.did"), ovrin_wstring(L"Driver"), ovrin_wstring(L"1"),
                                        "Driver", L"OVRININI", L".ini", ovrin_wstring(L"Ovrin"));
        WithSettings::TearDown();
    }
};

TEST_F(ProductHelperTest, BrandingFromSuffixes)
{
    DSProductHelper::SetProductInfo(ovrin_wstring(L"absent.did"), ovrin_wstring(L"Acme Driver"), ovrin_wstring(L"2.0"),
                                    "Acme Driver", L"_TEST_INI", L".test.ini", ovrin_wstring(L"Acme Corp"));
    EXPECT_EQ("Acme Corp", DSProductHelper::GetVendorName().GetAsUTF8());
    EXPECT_EQ("Acme Driver", DSProductHelper::GetDriverName().GetAsUTF8());
    EXPECT_EQ("2.0", DSProductHelper::GetVersionNumber().GetAsUTF8());
    EXPECT_EQ("acme corp.test.ini", DSProductHelper::GetConfigBranding(ovrin_wstring(L".test.ini")).GetAsUTF8());
    EXPECT_EQ("ACMECORP_TEST_INI", DSProductHelper::GetUnixEnvBranding(ovrin_wstring(L"_TEST_INI")).GetAsUTF8());
    EXPECT_EQ("acme corp.test.ini", OvrinSettingReader::GetConfigurationIniFile().GetAsUTF8());
    EXPECT_EQ("acmedriver.log", DSProductHelper::GetStandardizedDriverLogFileName().GetAsUTF8());
    EXPECT_EQ("acmedriver_connection_12.log", DSProductHelper::GetStandardizedConnectionLogFileName(12).GetAsUTF8());

    // The driver-wide folder is that of the file the suffix's variable names, up to its last "/".
    OvrinTest::ScopedEnv configVariable("ACMECORP_TEST_INI", std::string("/etc/acme/conf.d/acme.ini"));
    EXPECT_EQ("/etc/acme/conf.d", DSProductHelper::GetDriverConfigPath().GetAsUTF8());
    OvrinTest::ScopedEnv noFolder("ACMECORP_TEST_INI", std::string("acme.ini"));
    EXPECT_TRUE(DSProductHelper::GetDriverConfigPath().IsNull());
}
} // namespace product_helper_test
