// Internal helpers of the catalog query builders: the request they share, filter reading and marker numbering.
#pragma once

#include "DSI/Client/DSIMetadataTableID.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"
#include "Support/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
/// What every builder reads: the catalog function's arguments, the external-schema findings and the settings.
struct CatalogRequest
{
    DSI::DSIMetadataTableID tableId;
    const std::vector<Support::Variant>& filters;
    bool isExternalSchema;
    bool isLocalExternalTable;
    bool isNativeFormatExternalTable;
    const CatalogQuerySettings& settings;

    /// True when the argument exists and is not the NULL string (an empty string is given).
    bool IsGiven(std::size_t in_index) const;
    /// The argument in UTF-8; empty for an absent one.
    std::string Utf8(std::size_t in_index) const;
    /// Given and equal to the text.
    bool IsExactly(std::size_t in_index, const char* in_text) const;
};

/// Numbers the $n markers of one query, from 1.
class MarkerCounter
{
public:
    /// "$" and the next number.
    std::string Next() { return "$" + std::to_string(m_next++); }
    /// The number the next marker will carry.
    std::uint16_t Peek() const { return m_next; }

private:
    std::uint16_t m_next = 1;
};

/// The label in double quotes.
inline std::string Quoted(const std::string& in_label)
{
    return "\"" + in_label + "\"";
}

/// TABLE_CAT / TABLE_QUALIFIER and TABLE_SCHEM / TABLE_OWNER by the ODBC version.
inline std::string CatalogLabel(const CatalogQuerySettings& in_settings)
{
    return in_settings.isODBC3 ? "TABLE_CAT" : "TABLE_QUALIFIER";
}
inline std::string SchemaLabel(const CatalogQuerySettings& in_settings)
{
    return in_settings.isODBC3 ? "TABLE_SCHEM" : "TABLE_OWNER";
}

// The builders: each writes the whole text into out_query and returns true, or returns false (no query).
bool BuildTablesQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildCatalogOnlyQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildSchemaOnlyQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildTableTypesOnlyQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildTablePrivilegesQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildStatisticsQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildPrimaryKeysQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildForeignKeysQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildSpecialColumnsQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildProceduresQuery(const CatalogRequest& in_request, std::string& out_query);
bool BuildProcedureColumnsQuery(const CatalogRequest& in_request, std::string& out_query);
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
