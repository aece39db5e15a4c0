// CatalogQueryBuilder: dispatch of the catalog functions to their text builders.
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQueryBuilder.h"

#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogColumnParts.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Turns a catalog request into the text of one SQL statement by handing it to the builder for its
// table ID. This overload copies the settings out of the client, which must not be null, calls the
// overload that takes CatalogQuerySettings, and converts its UTF-8 text to a wide string. The
// builder's true or false travels back unchanged through both. The markers in the text must agree
// in number and order with the parameters that CatalogStatementPlan::Make collects, so both need
// the same filters, flags and settings.
bool CatalogQueryBuilder::BuildCatalogQuery(DSI::DSIMetadataTableID in_tableId,
                                            const std::vector<Support::Variant>& in_filters,
                                            const Support::ovrin_wstring&, const Support::ovrin_wstring&, bool,
                                            DSI::IConnection*, bool in_isExternalSchema, bool in_isLocalExternalTable,
                                            bool in_isNativeFormatExternalTable, Support::ovrin_wstring& out_query,
                                            VUDClient* in_client)
{
    const CatalogQuerySettings settings = CatalogQuerySettings::From(*in_client);
    std::string text;
    // The builder writes to a local string, so whatever it leaves there on false never reaches
    // out_query.
    if (!BuildCatalogQuery(in_tableId, in_filters, in_isExternalSchema, in_isLocalExternalTable,
                           in_isNativeFormatExternalTable, settings, text))
    {
        return false;
    }
    out_query = Support::ovrin_wstring(text);
    return true;
}

bool CatalogQueryBuilder::BuildCatalogQuery(DSI::DSIMetadataTableID in_tableId,
                                            const std::vector<Support::Variant>& in_filters, bool in_isExternalSchema,
                                            bool in_isLocalExternalTable, bool in_isNativeFormatExternalTable,
                                            const CatalogQuerySettings& in_settings, std::string& out_query)
{
    // The members are filled by position. The three flags are neighbouring bools, so a changed
    // order would still compile and silently swap their meaning.
    const Internal::CatalogRequest request{
        in_tableId, in_filters, in_isExternalSchema, in_isLocalExternalTable, in_isNativeFormatExternalTable,
        in_settings};
    switch (in_tableId)
    {
    case DSI::DSI_METADATA_TABLES:
        return Internal::BuildTablesQuery(request, out_query);
    // This ID and the next two are requests of their own: SQLTables can be asked to list just the
    // catalogs, the schemas or the table types.
    case DSI::DSI_METADATA_CATALOGS_ONLY:
        return Internal::BuildCatalogOnlyQuery(request, out_query);
    case DSI::DSI_METADATA_SCHEMA_ONLY:
        return Internal::BuildSchemaOnlyQuery(request, out_query);
    case DSI::DSI_METADATA_TABLE_TYPE_ONLY:
        return Internal::BuildTableTypesOnlyQuery(request, out_query);
    case DSI::DSI_METADATA_TABLE_PRIVILEGES:
        return Internal::BuildTablePrivilegesQuery(request, out_query);
    case DSI::DSI_METADATA_COLUMNS:
        return Internal::BuildColumnsQuery(request, out_query);
    case DSI::DSI_METADATA_FOREIGN_KEYS:
        return Internal::BuildForeignKeysQuery(request, out_query);
    case DSI::DSI_METADATA_PRIMARY_KEYS:
        return Internal::BuildPrimaryKeysQuery(request, out_query);
    case DSI::DSI_METADATA_SPECIAL_COLUMNS:
        return Internal::BuildSpecialColumnsQuery(request, out_query);
    // CatalogStatementPlan::Make has no base name for this ID and returns a default plan for it.
    case DSI::DSI_METADATA_STATISTICS:
        return Internal::BuildStatisticsQuery(request, out_query);
    case DSI::DSI_METADATA_PROCEDURES:
        return Internal::BuildProceduresQuery(request, out_query);
    case DSI::DSI_METADATA_PROCEDURE_COLUMNS:
        return Internal::BuildProcedureColumnsQuery(request, out_query);
    // An ID without a builder is reported by the return value alone; out_query is not written.
    default:
        return false;
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
