// DSProductHelper: product statics, product-file lookups, branding names, driver-wide settings and log file names.
#include "DriverSupport/Product/DSProductHelper.h"

#include "DriverSupport/DSLogHelpers.h"
#include "DriverSupport/DSODBCSemantics.h"
#include "DriverSupport/Product/DSDirectoryUtils.h"
#include "DriverSupport/Product/DriverID.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/BinaryFile.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/StringUtilities.h"

#include <cstdlib>

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;

namespace
{
const char* const PRODUCT_LOG_CLASS = "DSProductHelper";

/// The variable's name in the application's encoding, as the environment holds it.
std::string VariableName(const ovrin_wstring& in_name)
{
    return in_name.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
}

/// The text with every space removed.
ovrin_wstring WithoutSpaces(ovrin_wstring in_text)
{
    // The parameter is a copy, so the caller's text keeps its spaces.
    in_text.Replace(ovrin_wstring(L" "), ovrin_wstring::Empty());
    return in_text;
}

/// The product value of the name when it is not empty, else the default.
const ovrin_wstring& ProductValueOr(const ovrin_wstring& in_name, const ovrin_wstring& in_default)
{
    // A name that is not found gives a NULL value of length 0 and so takes the default. The result
    // may refer to in_default itself: a caller passing a temporary must use it within the same
    // expression, as the log file name methods do.
    const ovrin_wstring& value = DSProductHelper::GetDriverIDValue(in_name);
    return value.GetLength() > 0 ? value : in_default;
}
} // namespace

const std::string DSProductHelper::DRIVER_SECTION("Driver");
// GetLogFileNamePrefix removes each of these from the driver name. "/" has to stay in the list, or
// a driver name could add a folder to the log path.
const std::string DSProductHelper::DS_ILLEGAL_FILE_NAME_CHARACTERS("#%&{}\\<>*?/$!'\":@+`|=");
const std::string DSProductHelper::DS_WHITE_SPACE_CHARACTERS(" \v\n\t\r\f");
const ovrin_wstring DSProductHelper::DID_VENDOR_NAME_KEY(L"vendor-name");
const ovrin_wstring DSProductHelper::DID_DRIVER_NAME_KEY(L"driver-name");
const ovrin_wstring DSProductHelper::DID_VERSION_NUMBER_KEY(L"version-number");
const ovrin_wstring DSProductHelper::DID_ACCESS_MODE_KEY(L"access-mode");
const ovrin_wstring DSProductHelper::DID_USE_FILE_NAME_FOR_SQL_DRIVER_NAME(L"use-file-name-for-sql-driver-name");

CriticalSection DSProductHelper::PRODUCT_INFO_CRITICAL_SECTION;
CriticalSection DSProductHelper::DRIVER_WIDE_SETTINGS_CRITICAL_SECTION;
ovrin_wstring DSProductHelper::s_driverIDFileName;
ovrin_wstring DSProductHelper::s_driverIDFilePath;
std::atomic<bool> DSProductHelper::s_isDriverIDFilePathSet(false);
ovrin_wstring DSProductHelper::s_ovrinDriverName;
ovrin_wstring DSProductHelper::s_ovrinDriverVersion;
std::string DSProductHelper::s_ovrinProductName;
// These two values hold until SetProductInfo replaces them, the second only when it gets both
// suffixes.
ovrin_wstring DSProductHelper::s_defaultVendorName(L"Ovrin");
ovrin_wstring DSProductHelper::s_unixConfigEnvVarPostfix(L"OVRININI");
// A map's comparator is fixed when the map is made, so the same settings are kept twice, once for
// each folding.
VariantMap DSProductHelper::s_driverWideSettings{
    ovrin_wstring::CaseInsensitiveComparator(ovrin_wstring::DEFAULT_CASE_FOLDING)};
VariantMap DSProductHelper::s_driverWideSettingsTurkishI{
    ovrin_wstring::CaseInsensitiveComparator(ovrin_wstring::TURKISH_CASE_FOLDING)};
std::atomic<bool> DSProductHelper::s_isLoadedDriverWideSettings(false);

void DSProductHelper::SetProductInfo(const ovrin_wstring& in_didFileName, const ovrin_wstring& in_driverName,
                                     const ovrin_wstring& in_driverVersion, const std::string& in_productName,
                                     const wchar_t* in_envVarSuffix, const wchar_t* in_configFileSuffix,
                                     const ovrin_wstring& in_defaultVendorName)
{
    // The lock is taken again further down, by SetOvrinProductName and by the vendor lookup
    // through GetDIDFilePath, so it must allow re-entry by the same thread.
    CriticalSectionLock lock(PRODUCT_INFO_CRITICAL_SECTION);
    if (ovrin_wstring::TURKISH_CASE_FOLDING == DSODBCSemantics::GetCaseInsensitiveBehaviourForDriver())
        OvrinSettingReader::OverrideKeyComparator(OvrinSettingReader::KEY_COMPARATOR_TURKISH_FOLDING);
    // The file name and the default vendor must be stored before the branding calls below. Those
    // look up the vendor in the product file, and the first lookup fixes that file's path for
    // good.
    s_driverIDFileName = in_didFileName;
    s_ovrinDriverName = in_driverName;
    s_ovrinDriverVersion = in_driverVersion;
    SetOvrinProductName(in_productName);
    s_defaultVendorName = in_defaultVendorName;
    // One missing suffix is enough to leave the ini file's name and variable alone; the values
    // stored above stay in force.
    if (!in_envVarSuffix || !in_configFileSuffix)
        return;
    const ovrin_wstring envVarSuffix(in_envVarSuffix);
    const ovrin_wstring configFileSuffix(in_configFileSuffix);
    OverrideIniFileLocation(envVarSuffix, configFileSuffix);
    OvrinSettingReader::SetConfigurationIniFile(GetConfigBranding(configFileSuffix));
    OvrinSettingReader::SetUnixConfigEnvVariable(GetUnixEnvBranding(envVarSuffix));
    // GetDriverConfigPath later rebuilds the variable's name from this suffix, so it has to match
    // the one given to the settings reader.
    s_unixConfigEnvVarPostfix = envVarSuffix;
}

void DSProductHelper::SetOvrinProductName(const std::string& in_productName)
{
    CriticalSectionLock lock(PRODUCT_INFO_CRITICAL_SECTION);
    s_ovrinProductName = in_productName;
}

const ovrin_wstring& DSProductHelper::GetVendorName()
{
    return ProductValueOr(DID_VENDOR_NAME_KEY, s_defaultVendorName);
}

const ovrin_wstring& DSProductHelper::GetDriverName()
{
    return ProductValueOr(DID_DRIVER_NAME_KEY, s_ovrinDriverName);
}

const ovrin_wstring& DSProductHelper::GetVersionNumber()
{
    return ProductValueOr(DID_VERSION_NUMBER_KEY, s_ovrinDriverVersion);
}

const ovrin_wstring& DSProductHelper::GetDriverIDValue(const ovrin_wstring& in_name)
{
    return DriverID::GetDriverIDValue(GetDIDFilePath(), in_name, nullptr);
}

const ovrin_wstring& DSProductHelper::GetDIDFilePath()
{
    // Pairs with the release store below: a thread that sees true also sees the finished path and
    // may read it without the lock.
    if (s_isDriverIDFilePathSet.load(std::memory_order_acquire))
        return s_driverIDFilePath;
    CriticalSectionLock lock(PRODUCT_INFO_CRITICAL_SECTION);
    // Checked again under the lock, because another thread may have filled in the path while this
    // one waited.
    if (s_driverIDFilePath.IsNull())
    {
        s_driverIDFilePath = DSDirectoryUtils::GetDirectoryPath() + s_driverIDFileName;
        s_isDriverIDFilePathSet.store(true, std::memory_order_release);
    }
    return s_driverIDFilePath;
}

const ovrin_wstring& DSProductHelper::GetDirectoryPath()
{
    return DSDirectoryUtils::GetDirectoryPath();
}

bool DSProductHelper::GetUseFileNameForSqlDriverName()
{
    // A missing value is NULL, which differs from "0", so the answer is true by default.
    return GetDriverIDValue(DID_USE_FILE_NAME_FOR_SQL_DRIVER_NAME) != ovrin_wstring(L"0");
}

ovrin_wstring DSProductHelper::GetConfigBranding(const ovrin_wstring& in_suffix)
{
    // Spaces in the vendor name are kept here, unlike in the variable's name: "My Vendor" with
    // ".ini" gives "my vendor.ini". The fixed US locale keeps a capital "I" from becoming a
    // dotless letter under a Turkic one.
    ovrin_wstring branding = GetVendorName() + in_suffix;
    branding.ToLower(ovrin_wstring::US_LOCALE);
    return branding;
}

// "My Vendor" with "INI" gives "MYVENDORINI". The spaces are taken from the vendor only; the
// suffix is appended as given.
ovrin_wstring DSProductHelper::GetUnixEnvBranding(const ovrin_wstring& in_suffix)
{
    // Environment variable names are ASCII whatever the locale: a Turkic locale would turn "i" into a dotted capital.
    ovrin_wstring branding = WithoutSpaces(GetVendorName()) + in_suffix;
    branding.ToUpper(ovrin_wstring::US_LOCALE);
    return branding;
}

bool DSProductHelper::IsReadableFile(const ovrin_wstring& in_path)
{
    // A failed open arrives as an ErrorException and becomes false here, so callers can probe for
    // a file that may not exist. Other exceptions pass through.
    try
    {
        // A FIFO at the name is refused at once, not waited on.
        BinaryFile file(in_path, OPENMODE_READONLY, nullptr, false, FileRule::REGULAR);
        return file.IsOpen();
    }
    catch (const ErrorException&)
    {
        return false;
    }
}

void DSProductHelper::OverrideIniFileLocation(const ovrin_wstring& in_envVarSuffix,
                                              const ovrin_wstring& in_configFileSuffix)
{
    const std::string variable = VariableName(GetUnixEnvBranding(in_envVarSuffix));
    const char* value = std::getenv(variable.c_str());
    // A value already set for the process wins over the file beside the library.
    if (value && *value)
        return;
    const ovrin_wstring path = GetDirectoryPath() + GetConfigBranding(in_configFileSuffix);
    // The last argument of setenv, 1, allows overwriting. It is needed because an empty variable
    // gets this far too, and with 0 it would stay empty. The change applies to the whole process.
    if (IsReadableFile(path))
        ::setenv(variable.c_str(), path.GetAsAnsiString(ovrin_wstring::s_appCharEncoding).c_str(), 1);
}

ovrin_wstring DSProductHelper::GetDriverConfigPath()
{
    CriticalSectionLock lock(PRODUCT_INFO_CRITICAL_SECTION);
    // The variable's name is rebuilt on each call and the environment read afresh, so this also
    // sees a value that OverrideIniFileLocation has set.
    const char* value = std::getenv(VariableName(GetUnixEnvBranding(s_unixConfigEnvVarPostfix)).c_str());
    if (!value)
        return ovrin_wstring();
    const std::string path(value);
    const std::size_t slash = path.rfind('/');
    // "/etc/ovrin/my.ini" gives "/etc/ovrin", without the slash. A bare "my.ini" gives NULL, which
    // LoadDriverWideSettings takes as the sign to use the home folder.
    return std::string::npos == slash ? ovrin_wstring() : ovrin_wstring(path.substr(0, slash));
}

const VariantMap& DSProductHelper::GetDriverConfigurations(ovrin_wstring::CaseInsensitiveBehaviour in_behaviour)
{
    // Once the flag is set the maps are no longer written, which is why a reference can be handed
    // out without a lock.
    if (!s_isLoadedDriverWideSettings.load(std::memory_order_acquire))
        LoadDriverWideSettings();
    return ovrin_wstring::TURKISH_CASE_FOLDING == in_behaviour ? s_driverWideSettingsTurkishI : s_driverWideSettings;
}

void DSProductHelper::LoadDriverWideSettings()
{
    // GetDriverConfigPath below takes the product information lock while this one is held. Code
    // that holds the product information lock must therefore not call in here, or two threads
    // could block each other.
    CriticalSectionLock lock(DRIVER_WIDE_SETTINGS_CRITICAL_SECTION);
    // Another thread may have finished loading during the wait. Relaxed order is enough, as the
    // lock already orders the two threads.
    if (s_isLoadedDriverWideSettings.load(std::memory_order_relaxed))
        return;
    // Without a folder from the variable the search starts in the home folder, never in the working folder, where
    // anyone may leave a file that would redirect the connections.
    ovrin_wstring directory = GetDriverConfigPath();
    if (directory.IsNull())
        directory = ovrin_wstring(L"$HOME");
    const ovrin_wstring section(DRIVER_SECTION);
    IniFileConfigurationReader reader(true);
    reader.LoadConfiguration(s_driverWideSettings, directory, OvrinSettingReader::GetConfigurationIniFile(), &section);
    // Emptied first because insert does not overwrite: entries left by an attempt that did not
    // finish would otherwise survive. For the same reason, of two keys that are equal only under
    // Turkish folding the first one stays.
    s_driverWideSettingsTurkishI.clear();
    s_driverWideSettingsTurkishI.insert(s_driverWideSettings.begin(), s_driverWideSettings.end());
    // Set last, after both maps are filled. If the load throws, the flag stays false and the next
    // call tries again.
    s_isLoadedDriverWideSettings.store(true, std::memory_order_release);
}

ovrin_wstring DSProductHelper::GetDriverConfiguration(const ovrin_wstring& in_key,
                                                      ovrin_wstring::CaseInsensitiveBehaviour in_behaviour)
{
    const VariantMap& settings = GetDriverConfigurations(in_behaviour);
    const auto found = settings.find(in_key);
    // The value is returned as a string of its own, and an absent key gives NULL, so callers can
    // tell it from a key that is present.
    return settings.end() == found ? ovrin_wstring() : found->second.GetWStringValue();
}

ovrin_wstring DSProductHelper::GetLogFileNamePrefix()
{
    // Works on a copy, since GetDriverName refers to the shared value. "Ovrin ODBC Driver" ends up
    // as "ovrinodbcdriver".
    ovrin_wstring name = GetDriverName();
    name.ToLower(ovrin_wstring::US_LOCALE);
    std::string stem = name.GetAsUTF8();
    // Removing single bytes from UTF-8 is sound here because the listed characters are all ASCII,
    // and no byte of a longer sequence has an ASCII value. Accented letters stay whole.
    for (const char c : DS_ILLEGAL_FILE_NAME_CHARACTERS)
        RemoveAll(stem, c);
    for (const char c : DS_WHITE_SPACE_CHARACTERS)
        RemoveAll(stem, c);
    return ovrin_wstring::CreateFromUTF8(stem);
}

ovrin_wstring DSProductHelper::GetStandardizedDriverLogFileName()
{
    // The fallback stem is a temporary that lives to the end of this expression; the concatenation
    // copies it before it goes.
    return ProductValueOr(ovrin_wstring(L"driver-log-file-name-prefix"), GetLogFileNamePrefix()) +
           ovrin_wstring(L".log");
}

ovrin_wstring DSProductHelper::GetStandardizedConnectionLogFileName(std::uint64_t in_connectionNumber)
{
    // With the stem "ovrinodbcdriver", connection 7 logs to "ovrinodbcdriver_connection_7.log". A
    // prefix from the product file is followed directly by the number, so "conn" gives
    // "conn7.log"; a separator has to be part of the prefix.
    return ProductValueOr(ovrin_wstring(L"connection-log-file-name-prefix"),
                          GetLogFileNamePrefix() + ovrin_wstring(L"_connection_")) +
           NumberConverter::ConvertUInt64ToWString(in_connectionNumber) + ovrin_wstring(L".log");
}

void DSProductHelper::LogProductInfo(ILogger& in_logger)
{
    // Spares the product file lookups when no debug line would come of them. DSLogger calls this
    // with its own lock held, so the product information lock can be taken inside the logger's.
    if (!Impl::WillLogOrTr4ce(&in_logger, LOG_DEBUG))
        return;
    const char* const function = "LogProductInfo";
    OVRIN_LOG_DEBUG(&in_logger, DS_LOG_NAMESPACE, PRODUCT_LOG_CLASS, function, "Vendor name: %s",
                    GetVendorName().GetAsUTF8().c_str());
    OVRIN_LOG_DEBUG(&in_logger, DS_LOG_NAMESPACE, PRODUCT_LOG_CLASS, function, "Driver name: %s",
                    GetDriverName().GetAsUTF8().c_str());
    OVRIN_LOG_DEBUG(&in_logger, DS_LOG_NAMESPACE, PRODUCT_LOG_CLASS, function, "Driver version: %s",
                    GetVersionNumber().GetAsUTF8().c_str());
    // A missing access mode is NULL and is reported as read-only. The comparison decides only the
    // wording of this line.
    const bool readWrite = GetDriverIDValue(DID_ACCESS_MODE_KEY) == ovrin_wstring(L"rw");
    OVRIN_LOG_DEBUG(&in_logger, DS_LOG_NAMESPACE, PRODUCT_LOG_CLASS, function, "Driver is %s",
                    readWrite ? "read-write" : "read-only");
    const Platform* platform = Platform::GetInstance();
    // Without a platform the name is empty, and the line is still written.
    const std::string application = platform ? platform->GetApplicationName().GetAsUTF8() : std::string();
    OVRIN_LOG_DEBUG(&in_logger, DS_LOG_NAMESPACE, PRODUCT_LOG_CLASS, function, "%s loaded this 64-bit driver",
                    application.c_str());
}
} // namespace DriverSupport
} // namespace Ovrin
