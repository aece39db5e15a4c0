// ConnectionSettingParser: ODBC connection strings into settings maps, and the strings built back from them.
#pragma once

#include "Support/ConnectionSetting.h"
#include "Support/VariantMap.h"

#include <map>

namespace Ovrin
{
namespace Support
{
extern const ovrin_wstring DRIVER_STR;              // "DRIVER"
extern const ovrin_wstring DSN_STR;                 // "DSN"
extern const ovrin_wstring KEYVALUE_SEPARATOR_STR;  // "="
extern const ovrin_wstring KEYVALUE_TERMINATOR_STR; // ";"
extern const ovrin_wstring REQ_INDICATOR;           // "?": the browse-connect request indicator

/// Browse-connect requests: setting name to what is asked for, names compared case-insensitively.
typedef std::map<ovrin_wstring, ConnectionSetting, ovrin_wstring::CaseInsensitiveComparator> ConnectionSettingMap;

/// Stateless. Keys compare with the case-folding behaviour of the map the caller passes.
class ConnectionSettingParser
{
public:
    /// Adds the pairs of the string to both maps: the decoded value (braces removed, "}}" made single) and the value
    /// exactly as written. The first occurrence of a key wins, as does an entry already in the settings map.
    /// Returns true when "DRIVER" comes before "DSN" (false for "DSN" first or neither). A NULL string, a pair
    /// without "=", an empty key or an unterminated brace throws SupportException SI_ERR_PARSE_CONN_STR; pairs
    /// added before the failure stay.
    static bool ParseConnectionString(const ovrin_wstring& in_connectionString, VariantMap& io_settings,
                                      VariantMap& io_rawValues);

    /// key=value; for every entry in the map's order, values as they are (no quoting), with the "DRIVER" entry
    /// (in_driverFirst) or the "DSN" entry moved to the front. An empty map gives the empty string.
    static ovrin_wstring BuildConnectionString(const VariantMap& in_settings, bool in_driverFirst);

    /// The browse-connect string: "*" for optional settings, key, ":label", "=", the single value or "{a,b}", ";".
    static ovrin_wstring BuildConnectionString(const ConnectionSettingMap& in_settings);

    /// The value in a form that survives a connection string: "}" doubled and the whole in braces when it holds
    /// one of ! ( ) * , ; = ? [ ] { } @ or begins with white space (which the parser would drop).
    static ovrin_wstring FormatAttrValue(const ovrin_wstring& in_value);
};
} // namespace Support
} // namespace Ovrin
