// DMCharacteristics: which driver manager loaded the driver (family, name, version, installer libraries and the
// encoding of SQLWCHAR), found once per process from the symbols it exports or from the "OverrideDM" setting.
#pragma once

#include "Support/EncodingType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
// Driver-manager names.
extern const std::string DRIVERMANAGER_UNKNOWN; // "Unknown"
extern const std::string IODBC_NAME;            // "iODBC"
extern const std::string UNIXODBC_NAME;         // "unixODBC"
extern const std::string OVRINDM_NAME;          // "OvrinDM"
extern const std::string DDDM_NAME;             // "DataDirect Driver Manager"

// Versions known without asking the driver manager.
extern const char* const UNIXODBC_VERSION_OLD; // "2.2.12 or earlier"
extern const char* const UNIXODBC_VERSION_NEW; // "2.2.14 or 2.3.x branch"
extern const char* const VERSION_UNKNOWN;      // "Unknown"

// The installer libraries to try, in order, for reading DSN entries.
extern const std::vector<std::string> IODBC_ODBCINSTLIB_VECTOR;
extern const std::vector<std::string> UNIXODBC_ODBCINSTLIB_VECTOR;
extern const std::vector<std::string> OVRINDM_ODBCINSTLIB_VECTOR;
extern const std::vector<std::string> DDDM_ODBCINSTLIB_VECTOR;
extern const std::vector<std::string> EMPTY_ODBCINSTLIB_VECTOR;

/// Never changes once made; detection itself never fails (failures only lead to "nothing detected").
class DMCharacteristics
{
public:
    enum DMFamily : std::int32_t
    {
        DM_UNKNOWN = 0,
        DM_IODBC = 1,
        DM_UNIXODBC = 2,
        DM_OVRINDM = 3,
        DM_DATADIRECT = 4
    };

    /// A detection result: the family and a version text owned elsewhere.
    struct DMInfo
    {
        DMFamily family;
        const char* version;

        /// The family's name; 5 or more raises the assertion exception.
        static const std::string& GetFamilyStr(DMFamily in_family);
    };

    /// The state of one stack walk: the result so far and the previous frame's library file.
    struct CheckAddressContext
    {
        std::optional<DMInfo> dmInfo;
        const char* previousLibName = nullptr;
    };

    /// Fills the description from a result; nothing detected gives iODBC's installer libraries and UTF-32LE.
    explicit DMCharacteristics(const std::optional<DMInfo>& in_result);
    ~DMCharacteristics();

    DMCharacteristics(const DMCharacteristics&) = delete;
    DMCharacteristics& operator=(const DMCharacteristics&) = delete;

    DMFamily GetFamily() const { return m_family; }
    const std::string& GetDriverManagerName() const { return *m_name; }
    const std::string& GetDriverManagerVersion() const { return m_version; }
    const std::vector<std::string>& GetODBCInstLibs() const { return *m_odbcInstLibs; }
    EncodingType GetDriverManagerEncoding() const { return m_encoding; }

    /// Whether the driver manager is outside a diagnostic call (see DMCallNeedsDiagMessageTruncWorkaround).
    bool NeedsDiagMessageTruncWorkaround() const;

    /// The "OverrideDM" setting as a result (case-insensitive: iODBC, UnixODBC, UnixODBC-Old, Ovrin, DDDM); other
    /// values are ignored.
    static std::optional<DMInfo> GetOverrideDM();

    /// The running program's symbols first, then the libraries of the frames on the current call stack.
    static std::optional<DMInfo> DetectDriverManager();

    /// The first driver-manager symbol found in the library. A null handle ends the process.
    static std::optional<DMInfo> GetDMInfo(void* in_handle);

    /// Opens the library with the flags and runs GetDMInfo on it. A null name ends the process.
    static std::optional<DMInfo> CheckLibrary(const char* in_libName, int in_flags);

    /// One frame of the stack walk; true stops the walk.
    static bool CheckAddress(unsigned long in_address, int in_flags, CheckAddressContext* in_usrarg);

    /// Whether a path names a driver-manager library: "odbc.", optional "<digits>." groups, then "so", "dylib" or
    /// "a" at the end or before a dot (libodbc.so.2, libiodbc.so.2, libodbc.a; not libodbcinst.so.2).
    static bool MatchDMLib(const char* in_path);

    /// 2 for a name without the "SQL" prefix, 1 for the diagnostic functions, 0 for any other ODBC function.
    static int DoNeedsDiagMessageTruncWorkaround(const char* in_functionName);

    /// Walks the call stack through the driver manager's frames: false when it is inside a diagnostic function,
    /// true when inside another ODBC function or when no frame decides.
    static bool DMCallNeedsDiagMessageTruncWorkaround();

    /// Whether the driver manager called an SQLDriverLoad entry (this driver exports none).
    static bool s_SQLDriverLoadCalled;

private:
    /// With the trace on: the description, and whether this library exports SQLDriverLoad.
    void TraceDescription() const;

    /// Whether this driver library exports SQLDriverLoad: 1 yes, 0 no, -1 unknown.
    static int ExportsSQLDriverLoad();

    DMFamily m_family;
    const std::string* m_name;
    std::string m_version;
    const std::vector<std::string>* m_odbcInstLibs;
    EncodingType m_encoding;
};

/// The process description, made on first use (never null) and destroyed at shutdown.
class DMCharacteristicsSingleton
{
public:
    static DMCharacteristics* GetInstance();
    static void DestroyInstance();
    static bool IsSet();
};
} // namespace Support
} // namespace Ovrin
