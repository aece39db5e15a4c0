// CatalogStatementPlan: statement names and parameters of the catalog functions.
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogStatementPlan.h"

#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"
#include "Support/Variant.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// Works out, for a catalog request, the name of its prepared statement and the values to bind.
// Make starts from a base name per table ID, appends a part for each variant of the query text,
// and lets CreateFiltersToSend append the names of the arguments sent while collecting their
// values. The name thereby records what changes the text, so that different texts do not share a
// name. The branches in Make must follow the same conditions as the query builders, since the
// parameters are matched to markers by position.
constexpr const char* WHITESPACE = " \t\n\v\f\r";

// A filter that is NULL or past the end of the list is absent; an empty string is present and is
// sent.
bool IsPresent(const std::vector<Support::Variant>& in_filters, std::size_t in_index)
{
    return in_index < in_filters.size() && !in_filters[in_index].GetWStringValue().IsNull();
}

// An absent filter equals no text, so callers that exclude "%" have to test presence separately.
bool IsExactly(const std::vector<Support::Variant>& in_filters, std::size_t in_index, const char* in_text)
{
    return IsPresent(in_filters, in_index) && in_filters[in_index].GetWStringValue().GetAsUTF8() == in_text;
}

// The base names of the catalog statements, by table ID; null where no statement is made.
const char* BaseName(DSI::DSIMetadataTableID in_tableId)
{
    switch (in_tableId)
    {
    case DSI::DSI_METADATA_TABLES:
        return "Tables";
    case DSI::DSI_METADATA_CATALOGS_ONLY:
        return "CatalogOnly";
    case DSI::DSI_METADATA_SCHEMA_ONLY:
        return "SchemaOnly";
    case DSI::DSI_METADATA_TABLE_TYPE_ONLY:
        return "TableTypeOnly";
    case DSI::DSI_METADATA_TABLE_PRIVILEGES:
        return "TablePriveleges";
    case DSI::DSI_METADATA_COLUMNS:
        return "Columns";
    case DSI::DSI_METADATA_FOREIGN_KEYS:
        return "ForeignKeys";
    case DSI::DSI_METADATA_PRIMARY_KEYS:
        return "PrimaryKeys";
    case DSI::DSI_METADATA_SPECIAL_COLUMNS:
        return "SpecialColumns";
    case DSI::DSI_METADATA_PROCEDURES:
        return "Procedures";
    case DSI::DSI_METADATA_PROCEDURE_COLUMNS:
        return "ProcedureColumns";
    default:
        return nullptr;
    }
}

// The argument names that the statement name records, by table ID.
std::vector<const char*> FilterNames(DSI::DSIMetadataTableID in_tableId)
{
    // The position in each list is the filter's index in the request, so names that are never sent
    // still hold their place.
    switch (in_tableId)
    {
    case DSI::DSI_METADATA_TABLES:
        return {"Catalog", "Schema", "Table", "TableType"};
    case DSI::DSI_METADATA_TABLE_PRIVILEGES:
    case DSI::DSI_METADATA_PRIMARY_KEYS:
        return {"Catalog", "Schema", "Table"};
    case DSI::DSI_METADATA_COLUMNS:
    case DSI::DSI_METADATA_PROCEDURE_COLUMNS:
        return {"Catalog", "Schema", "Table", "Column"};
    case DSI::DSI_METADATA_FOREIGN_KEYS:
        return {"PKCatalog", "PKSchema", "PKTable", "FKCatalog", "FKSchema", "FKTable"};
    case DSI::DSI_METADATA_SPECIAL_COLUMNS:
        return {"IdentifierType", "Catalog", "Schema", "Table", "Scope", "Nullable"};
    case DSI::DSI_METADATA_PROCEDURES:
        return {"Catalog", "Schema", "Table"};
    default:
        return {};
    }
}
} // namespace

// Collects the present filters from in_first to in_last, both included, and appends their names to
// io_name. For filters NULL, "public", "t%" and the range 1 to 2 of a tables request, it returns
// "public" and "t%" and appends "SchemaTable".
std::vector<std::string> CatalogStatementPlan::CreateFiltersToSend(const std::vector<Support::Variant>& in_filters,
                                                                   std::size_t in_first, std::size_t in_last,
                                                                   const std::set<std::size_t>& in_skip,
                                                                   const std::vector<const char*>& in_names,
                                                                   std::string& io_name)
{
    std::vector<std::string> out;
    for (std::size_t i = in_first; i <= in_last; ++i)
    {
        if (0 != in_skip.count(i) || !IsPresent(in_filters, i))
        {
            continue;
        }
        out.push_back(in_filters[i].GetWStringValue().GetAsUTF8());
        // A value without a listed name is still sent; only the statement name goes without it.
        if (i < in_names.size())
        {
            io_name += in_names[i];
        }
    }
    return out;
}

void CatalogStatementPlan::Trim(std::string& io_text)
{
    // For a text of whitespace only, the search gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased. The next line then works on an empty string, which is harmless.
    io_text.erase(io_text.find_last_not_of(WHITESPACE) + 1);
    io_text.erase(0, io_text.find_first_not_of(WHITESPACE));
}

// Splits at every comma, even one inside quotes, and strips blanks and one pair of single quotes
// from each item. "'TABLE', VIEW" gives TABLE and VIEW. Empty items are kept, so the result has
// one item more than there are commas, and an empty input gives one empty item.
std::vector<std::string> CatalogStatementPlan::SplitTableTypes(const std::string& in_types)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = in_types.find(',', start);
        std::string item = in_types.substr(start, std::string::npos == comma ? std::string::npos : comma - start);
        Trim(item);
        if (!item.empty() && '\'' == item.front() && '\'' == item.back())
        {
            // A lone quote is both first and last character; without the size test, size - 2 would
            // wrap around.
            item = item.size() < 2 ? std::string() : item.substr(1, item.size() - 2);
        }
        // Trimmed again because blanks may stand inside the quotes, as in "' VIEW '".
        Trim(item);
        items.push_back(std::move(item));
        if (std::string::npos == comma)
        {
            return items;
        }
        start = comma + 1;
    }
}

CatalogStatementPlan CatalogStatementPlan::Make(DSI::DSIMetadataTableID in_tableId,
                                                const std::vector<Support::Variant>& in_filters,
                                                bool in_isExternalSchema, bool in_isLocalExternalTable,
                                                bool in_isNativeFormatExternalTable,
                                                const CatalogQuerySettings& in_settings)
{
    CatalogStatementPlan plan;
    const char* base = BaseName(in_tableId);
    // Table IDs without a base name get a default plan with nothing to send.
    if (nullptr == base)
    {
        return plan;
    }
    plan.name = std::string("PGODBCStmt-") + base;
    const std::vector<const char*> names = FilterNames(in_tableId);
    // Works on plan.name by reference, so a variant suffix has to be appended before the call to
    // stand ahead of the argument names.
    auto send = [&](std::size_t in_first, std::size_t in_last, const std::set<std::size_t>& in_skip = {})
    { return CreateFiltersToSend(in_filters, in_first, in_last, in_skip, names, plan.name); };

    switch (in_tableId)
    {
    // The catalog, at index 0, is not sent for these; only schema and table are.
    case DSI::DSI_METADATA_TABLE_PRIVILEGES:
    case DSI::DSI_METADATA_PRIMARY_KEYS:
    case DSI::DSI_METADATA_PROCEDURES:
        plan.parameters = send(1, 2);
        break;
    // The identifier type comes first in this request, which moves schema and table to 2 and 3.
    case DSI::DSI_METADATA_SPECIAL_COLUMNS:
        plan.parameters = send(2, 3);
        break;
    case DSI::DSI_METADATA_PROCEDURE_COLUMNS:
        plan.parameters = send(1, 3);
        break;
    case DSI::DSI_METADATA_TABLES:
        // Tested before the external flags, which therefore change nothing here for datashare
        // connections. This variant also sends the catalog.
        if (in_settings.IsDatashare())
        {
            plan.name += "DatashareEnabled";
            plan.parameters = send(0, 2);
        }
        else
        {
            if (in_isExternalSchema)
            {
                // The svv_tables text (schema absent or "%") and the svv_external_tables text (a named schema)
                // differ, so they are prepared under different names.
                const bool namedSchema = IsPresent(in_filters, 1) && !IsExactly(in_filters, 1, "%");
                plan.name += namedSchema ? "UseExternalTablesView" : "UseNewSchemaView";
            }
            plan.parameters = send(1, 2);
        }
        // "%" accepts every type, so like an absent filter it adds neither a name part nor
        // parameters.
        if (IsPresent(in_filters, 3) && !IsExactly(in_filters, 3, "%"))
        {
            std::vector<std::string> types = SplitTableTypes(in_filters[3].GetWStringValue().GetAsUTF8());
            // The number of types is part of the name because each type is a parameter of its own.
            // "'TABLE','VIEW'" adds "TableType2" and two values, after the catalog, schema and
            // table values already collected.
            plan.name += "TableType" + std::to_string(types.size());
            for (std::string& type : types)
            {
                plan.parameters.push_back(std::move(type));
            }
        }
        break;
    case DSI::DSI_METADATA_COLUMNS:
        if (in_settings.IsDatashare())
        {
            plan.name += "DatashareEnabled";
            plan.parameters = send(0, 3);
        }
        else if (in_isExternalSchema && IsPresent(in_filters, 1) && !IsExactly(in_filters, 1, "%"))
        {
            // Either kind of external table selects the SvvAllColumns variant, the only one of the
            // two that sends the catalog.
            const bool allColumns = in_isLocalExternalTable || in_isNativeFormatExternalTable;
            plan.name += allColumns ? "SvvAllColumns" : "SvvExternalColumns";
            plan.parameters = allColumns ? send(0, 3) : send(1, 3);
        }
        else
        {
            // An external request reaches this branch only when the schema is absent or "%".
            plan.name += in_isExternalSchema ? "SvvColumns" : "";
            plan.parameters = send(1, 3);
        }
        break;
    case DSI::DSI_METADATA_FOREIGN_KEYS:
    {
        // Presence, as the query builder reads it: an empty table name is a given name.
        const bool pkTable = IsPresent(in_filters, 2);
        const bool fkTable = IsPresent(in_filters, 5);
        // With just one table given, only that side's schema and table are sent; a schema given
        // for the other side is ignored.
        if (pkTable && !fkTable)
        {
            plan.parameters = send(1, 2);
        }
        else if (!pkTable && fkTable)
        {
            plan.parameters = send(4, 5);
        }
        else
        {
            // Covers both tables and neither. Index 3, the foreign side's catalog, lies inside the
            // range and has to be skipped.
            plan.parameters = send(1, 5, {3});
            // With both tables the query matches the referenced table by name alone: its schema is not sent
            // (the name keeps its part).
            if (pkTable && fkTable && IsPresent(in_filters, 1))
            {
                // The range began at index 1, so the first value is the referenced schema, but
                // only if one was given, hence the presence test. Values s, p, q, f become p, q,
                // f.
                plan.parameters.erase(plan.parameters.begin());
            }
        }
        break;
    }
    // The requests for only catalogs, schemas or table types have a name but no parameters.
    default:
        break;
    }
    return plan;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
