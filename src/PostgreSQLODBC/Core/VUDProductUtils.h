// VUDProductUtils: the driver's own branding: the product file name, the default names, the driver type, the ini file
// and the environment variables that locate it, the default CA file and the driver's message files.
#pragma once

#include "Support/ovrin_wstring.h"

#include <string>

namespace Ovrin
{
namespace DSI
{
class DSIMessageSource;
}

namespace PostgreSQLODBC
{
/// All static. Names are derived from the vendor and the driver type (product file values or their defaults), so
/// one product file changes all of them; case changes use US English rules, so the names stay ASCII in any locale.
class VUDProductUtils
{
public:
    /// "NorviaZelvaneODBC.did".
    static Support::ovrin_wstring GetDriverDIdFileName();

    /// "Ovrin Norvia Zelvane ODBC Driver".
    static Support::ovrin_wstring GetDefaultDriverName();

    /// "Norvia Zelvane ODBC Driver " and the version number.
    static Support::ovrin_wstring GetDriverVersionInfo();

    /// "NorviaZelvaneODBC" in short form, else "Norvia Zelvane".
    static Support::ovrin_wstring GetDataSourceName(bool in_shortForm);

    /// The product file's "driver-type" (UTF-8), else "norviazelvaneodbc"; fixed by the first call (made at start-up,
    /// under the SDK's start-up lock).
    static std::string GetDriverType();

    /// Vendor, ".", driver type and ".ini", lower-cased: "ovrin.norviazelvaneodbc.ini" without a product file.
    static Support::ovrin_wstring GetConfigBranding();

    /// Vendor without spaces, "_", the driver type without "ODBC", "_ODBC_INI", upper-cased:
    /// "OVRIN_NORVIAZELVANE_ODBC_INI" without a product file.
    static Support::ovrin_wstring GetUnixEnvBranding();

    /// The older form, vendor without spaces, driver type and "INI", upper-cased: "OVRINNORVIAZELVANEODBCINI".
    static Support::ovrin_wstring GetUnixEnvBrandingLegacy();

    /// Points the current variable at the ini file when it is unset or empty: at the legacy variable's file when
    /// that is set and not empty, else at the ini file beside the driver library when one can be read there.
    static void OverrideIniFileLocation();

    /// The driver library's folder followed by "root.crt".
    static Support::ovrin_wstring GetDefaultCaFile();

    /// The driver's message files ("VUDMessages" 101, "DSMessages" 110, "DSKelmMessages" 860), components 101 and
    /// 860 named by the product file's "datasource-name" or "Norvia Zelvane".
    static void RegisterErrorMessages(DSI::DSIMessageSource& io_messageSource);

private:
    static std::string s_driverType;
    static bool s_isDriverTypeSet;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
