// ODBCIniReader: the entries of one section of the ODBC initialisation data, read through the driver manager's
// installer library.
#pragma once

#include "Support/VariantMap.h"

namespace Ovrin
{
namespace Support
{
class ILogger;
class ovrin_wstring;
} // namespace Support
namespace ODBC
{
/// The installer library is found and loaded on first use (the running process first, then the configured or
/// detected driver manager's installer libraries) and stays loaded until UnloadODBCInstLib; one without an entry
/// that frees its cache stays in the process for good, its cache kept for the next load.
class ODBCIniReader
{
public:
    enum Source
    {
        DATA_SOURCES = 0, // ".odbc.ini"
        DRIVERS = 1       // ".odbcinst.ini"
    };

    /// Adds every entry of the section to out (keys trimmed, a later key replacing one that differs only in case).
    /// ODBCInternalException "NoSQLGetPrivateProfileString" when no installer library can be loaded,
    /// "SQLGetPrivateProfileStringGetKeysFailed" or "SQLGetPrivateProfileStringGetValueFailed" when a call fails.
    static void GetKeyValuePairs(Source in_source, const Support::ovrin_wstring& in_section,
                                 Support::VariantMap& out_settings, Support::ILogger* in_log);

    /// Clears the library's cache when it has the function for it and unloads it (one without that function only
    /// has its handle closed); the next read loads it again. Call it only while no read runs.
    static void UnloadODBCInstLib();
};
} // namespace ODBC
} // namespace Ovrin
