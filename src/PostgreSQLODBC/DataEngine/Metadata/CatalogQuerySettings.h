// CatalogQuerySettings: the connection settings that shape the catalog queries' text, read once per request.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDClient;
struct VUDSettings;

/// A plain copy, so the text builders can run without an open session.
struct CatalogQuerySettings
{
    bool isODBC3 = true;                       // else the result columns carry the ODBC 2 names
    bool useUnicode = true;                    // UseUnicode
    bool textAsLongVarchar = true;             // TextAsLongVarchar
    bool boolsAsChar = true;                   // BoolsAsChar
    bool byteaAsLongVarBinary = true;          // ByteaAsLongVarBinary
    std::int32_t maxVarchar = 255;             // MaxVarchar
    std::int32_t maxLongVarchar = 8190;        // MaxLongVarchar
    std::int32_t maxBytea = 255;               // MaxBytea
    bool enableTableTypes = false;             // EnableTableTypes
    bool databaseMetadataCurrentDbOnly = true; // DatabaseMetadataCurrentDbOnly
    bool datashareEnabled = false;             // the server reported datashare_enabled "on"
    bool externalTablesEnabled = false;        // set when the session came up

    /// The catalog-name and view choice of the datashare variants: current database only is off and the server
    /// shares data.
    bool IsDatashare() const { return !databaseMetadataCurrentDbOnly && datashareEnabled; }

    static CatalogQuerySettings From(const VUDSettings& in_settings);
    /// The client's ODBC version and the settings of its connection.
    static CatalogQuerySettings From(const VUDClient& in_client);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
