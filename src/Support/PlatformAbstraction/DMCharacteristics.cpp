// DMCharacteristics: the description of the driver manager, its override, and the process holder.
#include "Support/PlatformAbstraction/DMCharacteristics.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/ThreadSafeLazy.h"
#include "Support/StringUtilities.h"
#include "Support/qel-tools/ovrin_trace.h"

namespace Ovrin
{
namespace Support
{
const std::string DRIVERMANAGER_UNKNOWN("Unknown");
const std::string IODBC_NAME("iODBC");
const std::string UNIXODBC_NAME("unixODBC");
const std::string OVRINDM_NAME("OvrinDM");
const std::string DDDM_NAME("DataDirect Driver Manager");

// DMInfo carries its version as a bare pointer. These are string literals, so a DMInfo that points
// at them stays valid for the whole run.
const char* const UNIXODBC_VERSION_OLD = "2.2.12 or earlier";
const char* const UNIXODBC_VERSION_NEW = "2.2.14 or 2.3.x branch";
const char* const VERSION_UNKNOWN = "Unknown";

// The versioned names are what the runtime packages install; the unversioned ones exist only with the development
// packages and are tried last.
const std::vector<std::string> IODBC_ODBCINSTLIB_VECTOR{"libiodbcinst.so.2", "libiodbcinst.so"};
const std::vector<std::string> UNIXODBC_ODBCINSTLIB_VECTOR{"libodbcinst.so.2", "libodbcinst.so"};
const std::vector<std::string> OVRINDM_ODBCINSTLIB_VECTOR{"libodbcinst.so.2", "libodbcinst.so"};
const std::vector<std::string> DDDM_ODBCINSTLIB_VECTOR{"libodbcinst.so.2", "libodbcinst.so"};
const std::vector<std::string> EMPTY_ODBCINSTLIB_VECTOR;

bool DMCharacteristics::s_SQLDriverLoadCalled = false;

namespace DMDescription
{
/// One row per family: name, installer libraries and the encoding of SQLWCHAR.
struct FamilyRow
{
    // The row and each description built from it hold addresses, not copies, so the constants they
    // point to must outlive every description.
    const std::string* name;
    const std::vector<std::string>* odbcInstLibs;
    EncodingType encoding;
};

const FamilyRow& RowOf(DMCharacteristics::DMFamily in_family)
{
    // The family value is the index, so the rows must stand in enum order: DM_UNIXODBC is 2 and
    // takes the third row, with UTF-16LE.
    static const FamilyRow s_rows[] = {
        {&DRIVERMANAGER_UNKNOWN, &IODBC_ODBCINSTLIB_VECTOR, ENC_UTF_32LE}, // nothing detected: iODBC's defaults
        {&IODBC_NAME, &IODBC_ODBCINSTLIB_VECTOR, ENC_UTF_32LE},            // wchar_t
        {&UNIXODBC_NAME, &UNIXODBC_ODBCINSTLIB_VECTOR, ENC_UTF_16LE},      // 2-byte SQLWCHAR
        {&OVRINDM_NAME, &OVRINDM_ODBCINSTLIB_VECTOR, ENC_UTF_8},
        {&DDDM_NAME, &DDDM_ODBCINSTLIB_VECTOR, ENC_UTF_8},
    };
    // DM_DATADIRECT is 4, so five rows are required. This catches a missing row but not two rows
    // in the wrong order.
    static_assert(sizeof(s_rows) / sizeof(s_rows[0]) == DMCharacteristics::DM_DATADIRECT + 1, "one row per family");
    // The enum has a fixed 32-bit underlying type, so a cast can deliver values such as -1 or 5.
    // They must be stopped before they index the table.
    if (in_family < DMCharacteristics::DM_UNKNOWN || in_family > DMCharacteristics::DM_DATADIRECT)
        OVRIN_THROW_INVALID_ENUM(in_family);
    return s_rows[in_family];
}

/// "OverrideDM" values.
struct OverrideRow
{
    const char* value;
    DMCharacteristics::DMFamily family;
    const char* version;
};

// To add a family, extend the enum, s_rows and the static_assert; a row here only makes it
// selectable by the setting. One family may have several rows, as unixODBC does, to choose the
// version text as well.
const OverrideRow OVERRIDES[] = {
    {"iODBC", DMCharacteristics::DM_IODBC, VERSION_UNKNOWN},
    {"UnixODBC", DMCharacteristics::DM_UNIXODBC, UNIXODBC_VERSION_NEW},
    {"UnixODBC-Old", DMCharacteristics::DM_UNIXODBC, UNIXODBC_VERSION_OLD},
    {"Ovrin", DMCharacteristics::DM_OVRINDM, VERSION_UNKNOWN},
    {"DDDM", DMCharacteristics::DM_DATADIRECT, VERSION_UNKNOWN},
};

/// "x", "{ x, y }" or "<Unknown>".
std::string ListText(const std::vector<std::string>& in_names)
{
    if (in_names.empty())
        return "<Unknown>";
    if (1 == in_names.size())
        return in_names.front();
    std::string text = "{ ";
    // The separator goes before each name except the first, so the unixODBC list reads "{
    // libodbcinst.so.2, libodbcinst.so }".
    for (size_t i = 0; i < in_names.size(); ++i)
        text += (i ? ", " : "") + in_names[i];
    return text + " }";
}

/// Creates the description on first use: the override, else detection.
class DMCharacteristicsHolder : public ThreadSafeLazy<DMCharacteristics, DMCharacteristicsHolder>
{
protected:
    DMCharacteristics* DoCreateInstance() const override
    {
        // A valid override wins outright: no symbol is looked up and no stack is walked. An empty
        // or unrecognized setting gives no result, and detection runs as if it were unset.
        std::optional<DMCharacteristics::DMInfo> result = DMCharacteristics::GetOverrideDM();
        if (!result)
            result = DMCharacteristics::DetectDriverManager();
        // An empty result still yields a description, with the family DM_UNKNOWN, so callers need
        // no separate case for failed detection.
        return new DMCharacteristics(result);
    }
};

DMCharacteristicsHolder s_holder;
} // namespace DMDescription

const std::string& DMCharacteristics::DMInfo::GetFamilyStr(DMFamily in_family)
{
    return *DMDescription::RowOf(in_family).name;
}

// m_family is declared first in the class and so is initialized first; the other initializers look
// up their row with it. Moving its declaration down would make them read an unset value. The
// version text is copied, so the pointer in in_result need only stay valid until the constructor
// ends.
DMCharacteristics::DMCharacteristics(const std::optional<DMInfo>& in_result)
    : m_family(in_result ? in_result->family : DM_UNKNOWN), m_name(DMDescription::RowOf(m_family).name),
      m_version(in_result && in_result->version ? in_result->version : VERSION_UNKNOWN),
      m_odbcInstLibs(DMDescription::RowOf(m_family).odbcInstLibs), m_encoding(DMDescription::RowOf(m_family).encoding)
{
    // A relaxed load is enough because no other data depends on the flag. With the trace off, the
    // symbol lookup in TraceDescription is skipped too.
    if (ovrin_trace_mode.load(std::memory_order_relaxed))
        TraceDescription();
}

DMCharacteristics::~DMCharacteristics() = default;

void DMCharacteristics::TraceDescription() const
{
    OVRIN_TRACE(1, "Driver manager name: %s", m_name->c_str());
    OVRIN_TRACE(1, "Driver manager version: %s", m_version.c_str());
    OVRIN_TRACE(1, "Driver manager ODBCInstLib%s: %s", m_odbcInstLibs->size() >= 2 ? "s" : "",
                DMDescription::ListText(*m_odbcInstLibs).c_str());
    OVRIN_TRACE(1, "Driver manager encoding %s", EncodingInfo::GetEncodingName(m_encoding));
    // The SQLDriverLoad check below concerns only these two families; for the others the driver
    // library is not opened.
    if (DM_UNKNOWN != m_family && DM_UNIXODBC != m_family)
        return;

    const int exported = ExportsSQLDriverLoad(); // -1 unknown, 0 no, 1 yes
    // With no family detected, an exported SQLDriverLoad (1) is reported by silence. For unixODBC
    // the line is written in each case, and only its ending depends on the value.
    if (DM_UNKNOWN == m_family)
    {
        if (exported < 0)
            OVRIN_TRACE(2, "Warning: SQLDriverLoad might not be exported!");
        else if (0 == exported)
            OVRIN_TRACE(1, "Warning: SQLDriverLoad not exported!");
    }
    else
    {
        OVRIN_TRACE(1, "DM was resolved as UnixODBC, but SQLDriverLoad was not called%s",
                    exported < 0 ? " (Unknown if exported)" : (0 == exported ? " (Not exported!)" : ""));
    }
}

bool DMCharacteristics::NeedsDiagMessageTruncWorkaround() const
{
    // The answer depends on the call in progress, not on the stored family, so the stack is walked
    // anew each time and the result must not be cached.
    return DMCallNeedsDiagMessageTruncWorkaround();
}

std::optional<DMCharacteristics::DMInfo> DMCharacteristics::GetOverrideDM()
{
    const std::string value = OvrinSettingReader::GetOverrideDM();
    if (value.empty())
        return std::nullopt;
    for (const DMDescription::OverrideRow& row : DMDescription::OVERRIDES)
    {
        // For example, "unixodbc-old" selects DM_UNIXODBC with the version "2.2.12 or earlier".
        if (IsEqualCI(value, row.value))
        {
            OVRIN_TRACE(1, "DM Override: %s; Version: %s.", DMInfo::GetFamilyStr(row.family).c_str(), row.version);
            return DMInfo{row.family, row.version};
        }
    }
    OVRIN_TRACE(1, "Ignoring invalid value for OverrideDM: %s.", value.c_str());
    return std::nullopt;
}

DMCharacteristics* DMCharacteristicsSingleton::GetInstance()
{
    return DMDescription::s_holder.GetInstance();
}

void DMCharacteristicsSingleton::DestroyInstance()
{
    // Pointers obtained earlier from GetInstance must not be used after this.
    DMDescription::s_holder.DestroyInstance();
}

bool DMCharacteristicsSingleton::IsSet()
{
    return DMDescription::s_holder.IsSet();
}
} // namespace Support
} // namespace Ovrin
