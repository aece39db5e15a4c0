// DSIDriverFactory: the driver's entry into the SDK: product information and ini branding, then the driver object.
#include "DSI/DSIDriverFactory.h"

#include "DriverSupport/Product/DSProductHelper.h"
#include "PostgreSQLODBC/Core/VUDDriver.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"

#include <unistd.h>

namespace Ovrin
{
namespace DSI
{
// Settles the product information and the configuration branding first and creates the driver
// object last, because that object receives the driver name read back from the product
// information. The ini name is built from the vendor name and the driver type, so the vendor must
// be final before the branding is composed.
Support::AutoPtr<IDriver> DSIDriverFactory(unsigned long& out_instanceID)
{
    using namespace Support;
    using DriverSupport::DSProductHelper;
    using PostgreSQLODBC::VUDProductUtils;

    // The process id tells driver instances of different processes apart; repeated calls within
    // one process give the same number.
    out_instanceID = static_cast<unsigned long>(getpid());
    const ovrin_wstring defaultDriverName = VUDProductUtils::GetDefaultDriverName();
    DSProductHelper::SetProductInfo(VUDProductUtils::GetDriverDIdFileName(), defaultDriverName,
                                    ovrin_wstring(PostgreSQLODBC::VUD_DEFAULT_DRIVER_VERSION),
                                    defaultDriverName.GetAsUTF8(), nullptr, nullptr, ovrin_wstring(L"Ovrin"));
    ovrin_wstring vendor = DSProductHelper::GetVendorName();
    ovrin_wstring driverName = DSProductHelper::GetDriverName();

    OvrinSettingReader::SetUnixConfigEnvVariable(VUDProductUtils::GetUnixEnvBranding());
    VUDProductUtils::OverrideIniFileLocation();
    // One missing name replaces both, so vendor and driver name never mix two sources.
    if (vendor.IsEmpty() || driverName.IsEmpty())
    {
        vendor = ovrin_wstring(L"Ovrin");
        driverName = ovrin_wstring(L"Ovrin ODBC Driver for Norvia ZelVane");
    }
    ovrin_wstring branding = vendor + ovrin_wstring(L".") +
                             ovrin_wstring::CreateFromUTF8(VUDProductUtils::GetDriverType()) + ovrin_wstring(L".ini");
    // A fixed locale keeps the file name the same under every user locale.
    branding.ToLower(ovrin_wstring::US_LOCALE);
    OvrinSettingReader::SetConfigurationBranding(branding);
    return AutoPtr<IDriver>(new PostgreSQLODBC::VUDDriver(driverName));
}
} // namespace DSI
} // namespace Ovrin
