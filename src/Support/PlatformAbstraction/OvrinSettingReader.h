// OvrinSettingReader: the process-wide store of driver-wide settings, filled by code and by one section of the
// driver's ini file (read once, lazily, on the first read of any setting), with listeners on value changes.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// All operations are static and hold one recursive process lock for their whole duration, including the ini
/// search and the listener calls. Names and values are 8-bit text (UTF-8).
class OvrinSettingReader
{
public:
    /// How the three tables compare setting names.
    enum KeyComparatorType : std::int32_t
    {
        KEY_COMPARATOR_ASCII = 0,           // strcasecmp of the bytes
        KEY_COMPARATOR_DEFAULT_FOLDING = 1, // wide strings, case-insensitive with the default folding
        KEY_COMPARATOR_TURKISH_FOLDING = 2  // wide strings, case-insensitive with Turkish folding
    };

    /// A strict less-than of two names through one comparison function.
    class KeyComparator
    {
    public:
        typedef bool (*CompareFunction)(const std::string& in_left, const std::string& in_right);

        explicit KeyComparator(CompareFunction in_compare = &DefaultCompare) : m_compare(in_compare) {}

        bool operator()(const std::string& in_left, const std::string& in_right) const
        {
            return m_compare(in_left, in_right);
        }

        /// ASCII case-insensitive comparison of the bytes.
        static bool DefaultCompare(const std::string& in_left, const std::string& in_right);

    private:
        CompareFunction m_compare;
    };

    /// Told of a change before the value changes (the table still holds the old value), on the changing thread,
    /// with the settings lock held. The reader never owns listeners.
    class Listener
    {
    public:
        virtual ~Listener();
        virtual void OnSettingChanged(const std::string& in_name, const std::string& in_oldValue,
                                      const std::string& in_newValue) = 0;
    };

    // Set-up.

    /// The ini file name, the environment variable that may give its path, and the section to load (NULL
    /// strings are stored as empty ones).
    static void InitializeInstance(const ovrin_wstring& in_iniFileName, const ovrin_wstring& in_envVariable,
                                   const ovrin_wstring& in_section);
    static void SetConfigurationBranding(const ovrin_wstring& in_iniFileName);
    static void SetConfigurationIniFile(const ovrin_wstring& in_iniFileName);
    static ovrin_wstring GetConfigurationIniFile();
    static void SetUnixConfigEnvVariable(const ovrin_wstring& in_envVariable);

    /// Rebuilds the tables with another comparison. When two stored names become equal, std::runtime_error
    /// "Overriding key comparator merged existing settings!" and nothing changes. 3 or more: assertion exception.
    static void OverrideKeyComparator(KeyComparatorType in_type);

    /// Back to the state after construction: values, overrides and names emptied, comparator 0, the file unread;
    /// listener lists emptied except for the built-in listener.
    static void Finalize();

    // Values.

    /// Stores the value, calling the name's listeners first when it changes. With in_override the ini file never
    /// replaces it. An empty name raises the assertion exception.
    static void SetSetting(const std::string& in_name, const std::string& in_value, bool in_override = false);

    /// The value; the first read loads the ini file. An unknown name is stored empty and gives "". Failures of the
    /// ini search and parse pass through and the file is tried again on the next read.
    static std::string ReadSetting(const std::string& in_name);

    /// The same listener twice for a name, or an unknown one on unregistering, raises the assertion exception.
    static void RegisterListener(Listener& in_listener, const std::string& in_name);
    static void UnregisterListener(Listener& in_listener, const std::string& in_name);

    static void SetDriverLocale(const std::string& in_locale);

    // Typed getters, each a read of one name.

    static std::string GetLogLevel();
    static std::string GetLogNamespace();
    /// "/" appended (also to a value that ends with one); empty gives "./".
    static std::string GetLogPath();
    static std::string GetLogFileSize();
    static std::string GetLogFileCount();
    /// "true" in any case or "1".
    static bool GetUseLogPrefix();
    /// Only the one-character value "1".
    static bool GetTraceToStdErr();
    static std::string GetOverrideDM();
    static std::string GetEncryptSwapFile();
    static std::string GetMemoryStrategy();
    static std::string GetMemoryLimit();
    static std::string GetMemoryThresholdPercent();
    static std::string GetSwapDiskLimit();
    /// Variant::StringToBool of the value.
    static bool GetEnableODBCHandleValidation();
    /// "/" appended; empty gives "/tmp/".
    static std::string GetSwapFilePath();
    /// Empty gives the default directory; a relative value is appended to it as given; "/" appended.
    static std::string GetErrorMessagesPath(const std::string& in_defaultDirectory);
    /// Empty, or a failed read, gives "en-US".
    static std::string GetDriverLocale();
    /// "ODBCInstLib" split at ":", else the detected driver manager's installer libraries, else none.
    static std::vector<std::string> GetODBCInstLibs();
    /// "DRIVERMANAGERENCODING" ("UTF-8", "UTF-16", "UTF-32"), else the detected driver manager's encoding, else
    /// UTF-32LE. Another value throws StartupInitException.
    static EncodingType GetDriverManagerEncoding();
    /// OVRIN_APP_ANSI_ENCODING, else "ANSIENCODING"; ENC_INVALID when neither names one. An unknown encoding
    /// throws StartupInitException.
    static EncodingType GetAppCharEncoding();
};
} // namespace Support
} // namespace Ovrin
