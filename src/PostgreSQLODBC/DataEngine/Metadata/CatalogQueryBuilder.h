// CatalogQueryBuilder: writes the one SQL statement that answers a catalog function against the service's views.
#pragma once

#include "DSI/Client/DSIMetadataTableID.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IConnection;
}
namespace Support
{
class Variant;
class ovrin_wstring;
} // namespace Support

namespace PostgreSQLODBC
{
class VUDClient;
struct CatalogQuerySettings;

/// Arguments never enter the text: each given one becomes a marker "$n::varchar", numbered in writing order over the
/// given arguments (a NULL argument adds no condition, an empty string does). Patterns are LIKE patterns without an
/// ESCAPE clause whatever SQL_ATTR_METADATA_ID says; key and special-column names are compared for equality.
class CatalogQueryBuilder
{
public:
    /// Replaces out_query with the text for the table ID and returns true; returns false, leaving it untouched,
    /// for the functions answered without SQL (SQLColumnPrivileges, SQLStatistics, SQLGetTypeInfo and above).
    /// The escape, quote, metadata-ID flag and connection are passed through unused; the ODBC version and the
    /// settings are read from the client.
    static bool BuildCatalogQuery(DSI::DSIMetadataTableID in_tableId, const std::vector<Support::Variant>& in_filters,
                                  const Support::ovrin_wstring& in_escape, const Support::ovrin_wstring& in_quote,
                                  bool in_metadataId, DSI::IConnection* in_connection, bool in_isExternalSchema,
                                  bool in_isLocalExternalTable, bool in_isNativeFormatExternalTable,
                                  Support::ovrin_wstring& out_query, VUDClient* in_client);

    /// The same over a copy of the settings, in UTF-8.
    static bool BuildCatalogQuery(DSI::DSIMetadataTableID in_tableId, const std::vector<Support::Variant>& in_filters,
                                  bool in_isExternalSchema, bool in_isLocalExternalTable,
                                  bool in_isNativeFormatExternalTable, const CatalogQuerySettings& in_settings,
                                  std::string& out_query);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
