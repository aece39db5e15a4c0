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
/// that frees its cache stays in the process for good, its cache kept for the next load. A section's key list is
/// asked of the library once and kept (at most 32 sections) while every file a driver manager may read it from (the
/// files ODBCINI, SYSODBCINI, ODBCINSTINI, SYSODBCINSTINI and ODBCSYSINI name, the user's in HOME and in the
/// account's home folder, the system's in /etc) keeps its identity, size and times; the values are asked for at
/// every read.
class ODBCIniReader
{
public:
    enum Source
    {
        DATA_SOURCES = 0, // ".odbc.ini"
        DRIVERS = 1       // ".odbcinst.ini"
    };

    /// Adds every entry of the section to out (keys trimmed, a later key replacing one that differs only in case),
    /// each value as the library answers it now. Adds nothing, at once, with a warning in the log, while a file the
    /// library may read the source from is there but is no regular file (a FIFO, /dev/zero): the library is not
    /// asked, as it would read such a file without end or wait on it.
    /// ODBCInternalException "NoSQLGetPrivateProfileString" when no installer library can be loaded,
    /// "SQLGetPrivateProfileStringGetKeysFailed" or "SQLGetPrivateProfileStringGetValueFailed" when a call fails.
    static void GetKeyValuePairs(Source in_source, const Support::ovrin_wstring& in_section,
                                 Support::VariantMap& out_settings, Support::ILogger* in_log);

    /// Clears the library's cache when it has the function for it and unloads it (one without that function only
    /// has its handle closed), and forgets the key lists; the next read loads it again. Call it only while no read
    /// runs.
    static void UnloadODBCInstLib();
};
} // namespace ODBC
} // namespace Ovrin
