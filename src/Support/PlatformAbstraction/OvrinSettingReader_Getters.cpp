// OvrinSettingReader: the typed getters, the installer-library list and the driver-manager and application
// encodings.
#include "Support/PlatformAbstraction/OvrinSettingReader.h"

#include "Support/ErrorException.h"
#include "Support/Exceptions/StartupInitException.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "Support/PlatformAbstraction/Internal/SettingReaderInstance.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/StringUtilities.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"

namespace Ovrin
{
namespace Support
{
namespace SettingReaderGetters
{
// Turns stored text into the types and defaults callers need. Each getter goes through
// ReadSetting, so the first one called may load the ini file and may throw what the load throws,
// except where a getter catches it. The installer libraries and the driver-manager encoding fall
// back on the detected driver manager when their setting is empty. The application encoding looks
// at an environment variable before its setting and answers ENC_INVALID when there is no choice to
// report.
const char* const APP_ANSI_ENCODING_VARIABLE = "OVRIN_APP_ANSI_ENCODING";
const char* const APP_ANSI_ENCODING_SETTING = "ANSIENCODING";

/// "UTF-8", "UTF-16" and "UTF-32" and their encodings.
struct UnicodeName
{
    const char* name;
    EncodingType encoding;
};

// "UTF-16" and "UTF-32" stand for the little-endian forms, whatever the byte order of the machine.
// Both encoding getters search this table, one with exact case and the other ignoring case.
const UnicodeName UNICODE_NAMES[] = {{"UTF-8", ENC_UTF_8}, {"UTF-16", ENC_UTF_16LE}, {"UTF-32", ENC_UTF_32LE}};

std::string WithSlash(const std::string& in_path)
{
    // Appends without looking at the end: "/var/log" gives "/var/log/", and "/var/log/" gives
    // "/var/log//".
    return in_path + "/";
}

/// Writes the message through the platform's start-up channel and throws it as a StartupInitException.
[[noreturn]] void ThrowIllegalEncoding(const char* in_function, const std::string& in_value)
{
    const std::string message =
        FormatString("OvrinSettingReader::%s(): \"%s\" is not a legal encoding.", in_function, in_value.c_str());
    // Written before the throw, so the message comes out even if a caller swallows the exception.
    Platform::LogToStdErr(message);
    OVRIN_THROW(StartupInitException(ovrin_wstring::CreateFromUTF8(message)));
}
} // namespace SettingReaderGetters

std::string OvrinSettingReader::GetLogLevel()
{
    return ReadSetting("LogLevel");
}

std::string OvrinSettingReader::GetLogNamespace()
{
    return ReadSetting("LogNamespace");
}

std::string OvrinSettingReader::GetLogPath()
{
    const std::string value = ReadSetting("LogPath");
    return value.empty() ? std::string("./") : SettingReaderGetters::WithSlash(value);
}

std::string OvrinSettingReader::GetLogFileSize()
{
    return ReadSetting("LogFileSize");
}

std::string OvrinSettingReader::GetLogFileCount()
{
    return ReadSetting("LogFileCount");
}

bool OvrinSettingReader::GetUseLogPrefix()
{
    std::string value = ReadSetting("UseLogPrefix");
    // Lowering the local copy lets "TRUE" and "True" match; other words, such as "yes", give
    // false.
    StrToLower(value);
    return "true" == value || "1" == value;
}

bool OvrinSettingReader::GetTraceToStdErr()
{
    return "1" == ReadSetting("TRACETOSTDERR");
}

std::string OvrinSettingReader::GetOverrideDM()
{
    return ReadSetting("OverrideDM");
}

std::string OvrinSettingReader::GetEncryptSwapFile()
{
    return ReadSetting("EncryptSwapFile");
}

std::string OvrinSettingReader::GetMemoryStrategy()
{
    return ReadSetting("MemoryManagerStrategy");
}

std::string OvrinSettingReader::GetMemoryLimit()
{
    return ReadSetting("MemoryManagerMemoryLimit");
}

std::string OvrinSettingReader::GetMemoryThresholdPercent()
{
    return ReadSetting("MemoryManagerThresholdPercent");
}

std::string OvrinSettingReader::GetSwapDiskLimit()
{
    return ReadSetting("MemoryManagerSwapDiskLimit");
}

bool OvrinSettingReader::GetEnableODBCHandleValidation()
{
    return Variant::StringToBool(ReadSetting("EnableODBCHandleValidation"));
}

std::string OvrinSettingReader::GetSwapFilePath()
{
    const std::string value = ReadSetting("SWAPFILEPATH");
    // The default has no slash of its own because both cases pass through WithSlash, giving
    // "/tmp/" for an empty value.
    return SettingReaderGetters::WithSlash(value.empty() ? std::string("/tmp") : value);
}

std::string OvrinSettingReader::GetErrorMessagesPath(const std::string& in_defaultDirectory)
{
    const std::string value = ReadSetting("ERRORMESSAGESPATH");
    // The default directory goes back exactly as given, with no slash added.
    if (value.empty())
        return in_defaultDirectory;
    // A relative value is joined without a separator: "/opt/app/" and "msgs" give
    // "/opt/app/msgs/", so the default directory has to bring its own trailing slash. A value
    // starting with "/" ignores the default.
    return SettingReaderGetters::WithSlash('/' == value[0] ? value : in_defaultDirectory + value);
}

std::string OvrinSettingReader::GetDriverLocale()
{
    try
    {
        const std::string value = ReadSetting("DriverLocale");
        if (!value.empty())
            return value;
    }
    catch (...)
    {
        // A failed read is only traced and then treated like an empty value, so callers get a
        // usable locale even when the ini file cannot be read.
        OVRIN_ERROR_TRACE();
    }
    return "en-US";
}

std::vector<std::string> OvrinSettingReader::GetODBCInstLibs()
{
    std::vector<std::string> libraries;
    const ovrin_wstring value = ovrin_wstring::CreateFromUTF8(ReadSetting("ODBCInstLib"));
    // A setting that is not empty decides alone; the detected driver manager is not asked, and the
    // two lists are never merged.
    if (!value.IsEmpty())
    {
        OVRIN_TRACE(4, "Library name from connection string not empty: %s.", value.GetAsUTF8().c_str());
        static const ovrin_wstring s_separator(L":");
        int position = 0;
        // Tokenize moves position forward on each call and a null token ends the loop, so
        // "liba.so:libb.so" gives two entries in that order.
        for (ovrin_wstring token = value.Tokenize(position, s_separator); !token.IsNull();
             token = value.Tokenize(position, s_separator))
        {
            libraries.push_back(token.GetAsUTF8());
        }
    }
    else if (DMCharacteristicsSingleton::IsSet())
    {
        OVRIN_TRACE(4, "Singleton is set and name not loaded.");
        const DMCharacteristics* description = DMCharacteristicsSingleton::GetInstance();
        // A description can exist without a recognised family. The list then stays empty, which
        // callers must expect.
        if (DMCharacteristics::DM_UNKNOWN != description->GetFamily())
        {
            OVRIN_TRACE(4, "dmInfo is valid and name is set.");
            libraries = description->GetODBCInstLibs();
        }
    }
    for (size_t i = 0; i < libraries.size(); ++i)
        OVRIN_TRACE(4, "Library %d: %s", static_cast<int>(i), libraries[i].c_str());
    return libraries;
}

EncodingType OvrinSettingReader::GetDriverManagerEncoding()
{
    using namespace SettingReaderGetters;
    std::string value;
    try
    {
        value = ReadSetting("DRIVERMANAGERENCODING");
    }
    catch (...)
    {
        // The value is still empty after a failed read, so the choice goes on to the detected
        // driver manager as if the setting were absent.
        OVRIN_ERROR_TRACE();
    }

    if (!value.empty())
    {
        for (const UnicodeName& row : UNICODE_NAMES)
        {
            // An exact comparison: "UTF-16" is accepted, while "utf-16" matches no row and ends in
            // the exception below.
            if (row.name == value)
            {
                Platform::LogToStdErr(std::string("OvrinSettingReader::GetDriverManagerEncoding(): ") +
                                      EncodingInfo::GetEncodingName(row.encoding));
                return row.encoding;
            }
        }
        // Does not return, so a mistyped setting stops start-up instead of quietly giving way to
        // the detected encoding.
        ThrowIllegalEncoding("GetDriverManagerEncoding", value);
    }

    // Tested before GetInstance, so that the description is used only once it has been set.
    if (!DMCharacteristicsSingleton::IsSet())
    {
        Platform::LogToStdErr("OvrinSettingReader::GetDriverManagerEncoding(): UTF-32LE");
        return ENC_UTF_32LE;
    }
    const DMCharacteristics* description = DMCharacteristicsSingleton::GetInstance();
    const EncodingType encoding = description->GetDriverManagerEncoding();
    std::string message = "DriverManagerEncoding setting not loaded. ";
    // The family only chooses the wording of the message; the encoding comes from the description
    // in both cases.
    if (DMCharacteristics::DM_UNKNOWN == description->GetFamily())
        message += "Driver Manager not detected. Use default encoding for iODBC.";
    else
        message += "Driver Manager detected. Use default encoding for " + description->GetDriverManagerName() + ".";
    Platform::LogToStdErr(message + FormatString(" (%s)", EncodingInfo::GetEncodingName(encoding)));
    return encoding;
}

// The settings instance installs this function as the application-encoding hook. An unusable
// source gives ENC_INVALID, whereas a name that is present but unknown throws.
EncodingType OvrinSettingReader::GetAppCharEncoding()
{
    using namespace SettingReaderGetters;
    std::string candidate;
    try
    {
        if (const char* value = ovrin_getenv(nullptr, nullptr, APP_ANSI_ENCODING_VARIABLE))
        {
            // A variable that is set but empty counts as a decision for the default: the setting
            // is not consulted, even if it names an encoding.
            if (!value[0])
            {
                Platform::LogToStdErr(FormatString("OvrinSettingReader::GetAppCharEncoding(): Value of '%s' "
                                                   "environment variable is empty! Use default",
                                                   APP_ANSI_ENCODING_VARIABLE));
                return ENC_INVALID;
            }
            candidate = value;
            OVRIN_TRACE(2, "ENV{'%s'} => '%s'", APP_ANSI_ENCODING_VARIABLE, value);
        }
        else
        {
            candidate = ReadSetting(APP_ANSI_ENCODING_SETTING);
            if (candidate.empty())
                OVRIN_TRACE(2, "Neither environment variable '%s' nor setting '%s' was set, use default",
                            APP_ANSI_ENCODING_VARIABLE, APP_ANSI_ENCODING_SETTING);
            else
                OVRIN_TRACE(2, "'%s' => '%s'", APP_ANSI_ENCODING_SETTING, candidate.c_str());
        }
    }
    catch (...)
    {
        // Covers the ini load that ReadSetting may start; its failure is reported and the default
        // is used.
        Platform::LogToStdErr(FormatString("OvrinSettingReader::GetAppCharEncoding(): Failed to read setting: %s",
                                           ErrorException::GetCurrentExceptionMessage().GetAsUTF8().c_str()));
        return ENC_INVALID;
    }
    if (candidate.empty())
        return ENC_INVALID;

    EncodingType encoding = ENC_INVALID;
    for (const UnicodeName& row : UNICODE_NAMES)
    {
        // Case is ignored here, so "utf-8" is found. The names differ from one another, so at most
        // one row matches and the loop needs no early exit.
        if (IsEqualCI(candidate, row.name))
            encoding = row.encoding;
    }
    if (ENC_INVALID == encoding)
    {
        try
        {
            // Names outside the table are left to the ICU lookup. Only an ErrorException from it
            // is turned into the start-up exception; other types pass through unchanged.
            encoding = ICUUtils::GetEncodingEnum(candidate);
        }
        catch (const ErrorException&)
        {
            ThrowIllegalEncoding("GetAppCharEncoding", candidate);
        }
    }
    Platform::LogToStdErr(
        FormatString("OvrinSettingReader::GetAppCharEncoding(): %s", EncodingInfo::GetEncodingName(encoding)));
    return encoding;
}
} // namespace Support
} // namespace Ovrin
