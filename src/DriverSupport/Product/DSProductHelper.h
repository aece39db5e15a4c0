// DSProductHelper: what the product is called and where its files are: vendor, driver name and version, values of
// the product file, the ini file and its environment variable, the standardized log file names, the product lines
// of the driver log and the driver-wide settings of the ini file's "Driver" section.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/VariantMap.h"
#include "Support/ovrin_wstring.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverSupport
{
/// All static. The driver factory calls SetProductInfo before anything else; every value is computed once under its
/// lock and only read afterwards, so the getters' references stay valid and need no lock. Without a readable product
/// file every value takes its default, silently. Locks nest as driver-wide settings, product information, then
/// library location or product file.
class DSProductHelper
{
public:
    static const std::string DRIVER_SECTION;                  // "Driver"
    static const std::string DS_ILLEGAL_FILE_NAME_CHARACTERS; // # % & { } \ < > * ? / $ ! ' " : @ + ` | =
    static const std::string DS_WHITE_SPACE_CHARACTERS;       // space, VT, LF, HT, CR, FF

    /// Names looked up in the product file.
    static const Support::ovrin_wstring DID_VENDOR_NAME_KEY;                   // "vendor-name"
    static const Support::ovrin_wstring DID_DRIVER_NAME_KEY;                   // "driver-name"
    static const Support::ovrin_wstring DID_VERSION_NUMBER_KEY;                // "version-number"
    static const Support::ovrin_wstring DID_ACCESS_MODE_KEY;                   // "access-mode"
    static const Support::ovrin_wstring DID_USE_FILE_NAME_FOR_SQL_DRIVER_NAME; // "use-file-name-for-sql-driver-name"

    /// Stores the product file's name and the defaults of driver name, version, product name and vendor, and with
    /// the Turkic key folding of a tr or az locale switches the settings reader's comparator to Turkish folding.
    /// Only when both suffixes are given: also locates the ini file (OverrideIniFileLocation) and gives the settings
    /// reader its name and the environment variable that names it.
    static void SetProductInfo(const Support::ovrin_wstring& in_didFileName,
                               const Support::ovrin_wstring& in_driverName,
                               const Support::ovrin_wstring& in_driverVersion, const std::string& in_productName,
                               const wchar_t* in_envVarSuffix, const wchar_t* in_configFileSuffix,
                               const Support::ovrin_wstring& in_defaultVendorName);
    static void SetOvrinProductName(const std::string& in_productName);

    /// The product file's value, else the default given to SetProductInfo.
    static const Support::ovrin_wstring& GetVendorName();
    static const Support::ovrin_wstring& GetDriverName();
    static const Support::ovrin_wstring& GetVersionNumber();

    /// The product file's value of the name; DriverID::DID_VAL_NOT_FOUND (NULL) when it has none.
    static const Support::ovrin_wstring& GetDriverIDValue(const Support::ovrin_wstring& in_name);

    /// The driver library's folder followed by the product file's name, fixed by the first call.
    static const Support::ovrin_wstring& GetDIDFilePath();
    static const Support::ovrin_wstring& GetDirectoryPath();

    /// False exactly when the product file's "use-file-name-for-sql-driver-name" is "0".
    static bool GetUseFileNameForSqlDriverName();

    /// Vendor and suffix, lower-cased.
    static Support::ovrin_wstring GetConfigBranding(const Support::ovrin_wstring& in_suffix);

    /// Vendor without spaces and suffix, upper-cased.
    static Support::ovrin_wstring GetUnixEnvBranding(const Support::ovrin_wstring& in_suffix);

    /// When the variable GetUnixEnvBranding(in_envVarSuffix) is unset or empty and the file
    /// GetConfigBranding(in_configFileSuffix) can be read in the driver library's folder, sets the variable to that
    /// file's path.
    static void OverrideIniFileLocation(const Support::ovrin_wstring& in_envVarSuffix,
                                        const Support::ovrin_wstring& in_configFileSuffix);

    /// Whether the file exists, is a regular file and opens for reading (a folder, a FIFO or a device does not).
    static bool IsReadableFile(const Support::ovrin_wstring& in_path);

    /// The folder of the file that the variable GetUnixEnvBranding(<configuration suffix>) names (up to its last
    /// "/"); NULL when the variable is unset or holds no "/".
    static Support::ovrin_wstring GetDriverConfigPath();

    /// The "Driver" section of the settings reader's ini file, loaded on the first call (a failed load is tried again
    /// on the next; a missing file gives an empty map for good). Behaviour 1 gives the map with Turkish folding.
    static const Support::VariantMap&
    GetDriverConfigurations(Support::ovrin_wstring::CaseInsensitiveBehaviour in_behaviour);

    /// The key's value in that section; NULL when absent.
    static Support::ovrin_wstring GetDriverConfiguration(const Support::ovrin_wstring& in_key,
                                                         Support::ovrin_wstring::CaseInsensitiveBehaviour in_behaviour);

    /// The driver log's file name: the product file's "driver-log-file-name-prefix" + ".log", else the stem (the
    /// driver name lower-cased without illegal and white-space characters) + ".log".
    static Support::ovrin_wstring GetStandardizedDriverLogFileName();

    /// A connection log's file name: the product file's "connection-log-file-name-prefix", else the stem +
    /// "_connection_"; then the number and ".log".
    static Support::ovrin_wstring GetStandardizedConnectionLogFileName(std::uint64_t in_connectionNumber);

    /// Vendor, driver name, version, access mode and the loading program, each a debug line when the logger or the
    /// low-level trace admits debug lines.
    static void LogProductInfo(Support::ILogger& in_logger);

private:
    static Support::ovrin_wstring GetLogFileNamePrefix();

    /// Fills both driver-wide maps once, under their lock.
    static void LoadDriverWideSettings();

    static Support::CriticalSection PRODUCT_INFO_CRITICAL_SECTION;
    static Support::CriticalSection DRIVER_WIDE_SETTINGS_CRITICAL_SECTION;

    static Support::ovrin_wstring s_driverIDFileName;
    static Support::ovrin_wstring s_driverIDFilePath;
    static std::atomic<bool> s_isDriverIDFilePathSet; // s_driverIDFilePath is fixed: read without the lock
    static Support::ovrin_wstring s_ovrinDriverName;
    static Support::ovrin_wstring s_ovrinDriverVersion;
    static std::string s_ovrinProductName;
    static Support::ovrin_wstring s_defaultVendorName;
    static Support::ovrin_wstring s_unixConfigEnvVarPostfix;

    static Support::VariantMap s_driverWideSettings;
    static Support::VariantMap s_driverWideSettingsTurkishI;
    static std::atomic<bool> s_isLoadedDriverWideSettings; // both maps are filled: read without the lock
};
} // namespace DriverSupport
} // namespace Ovrin
