// CatalogExternalQueries: the external-tables query text and the findings read from its rows.
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogExternalQueries.h"

#include "Support/Variant.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// Writes the query over svv_external_tables and turns its rows into the flags that shape the later
// catalog query. ExternalTables adds a condition for each argument that is present, while
// CatalogStatementPlan collects the same arguments' values, so marker n in the text belongs to
// parameter n. FromExternalTables takes the rows once that statement has run. Both halves rely on
// one notion of presence: a filter that is NULL or beyond the end of the list is absent, an empty
// string is given.
bool IsGiven(const std::vector<Support::Variant>& in_filters, std::size_t in_index)
{
    return in_index < in_filters.size() && !in_filters[in_index].GetWStringValue().IsNull();
}

bool StartsWith(const std::string& in_text, const char* in_prefix)
{
    // compare shortens the range to the text's length, so a text shorter than the prefix is simply
    // unequal.
    return 0 == in_text.compare(0, std::char_traits<char>::length(in_prefix), in_prefix);
}

bool EqualsIgnoringAsciiCase(const std::string& in_text, const char* in_other)
{
    std::size_t i = 0;
    for (; i < in_text.size() && '\0' != in_other[i]; ++i)
    {
        const auto lower = [](char c) { return ('A' <= c && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(in_text[i]) != lower(in_other[i]))
            return false;
    }
    // Both strings must end together; otherwise "Zelvane" would match "ZelvaneFormat".
    return i == in_text.size() && '\0' == in_other[i];
}
} // namespace

std::string CatalogExternalQueries::ExternalTables(const std::vector<Support::Variant>& in_filters,
                                                   CatalogStatementPlan& out_plan)
{
    out_plan.name = "PGODBCStmt-ExternalTables";
    // The name must be set before this call, which appends to it. With a NULL catalog, a schema
    // and a table, it becomes "PGODBCStmt-ExternalTablesSchemaTable" with two parameters, matching
    // $1 and $2 below.
    out_plan.parameters =
        CatalogStatementPlan::CreateFiltersToSend(in_filters, 0, 2, {}, {"Catalog", "Schema", "Table"}, out_plan.name);
    int marker = 1;
    std::string condition;
    // Either branch writes a condition, which is why the later ones can start with " AND ".
    if (IsGiven(in_filters, 0))
        condition = "zelvane_database_name LIKE $" + std::to_string(marker++) + "::varchar";
    else
        condition = "zelvane_database_name = current_database()";
    if (IsGiven(in_filters, 1))
        condition += " AND schemaname LIKE $" + std::to_string(marker++) + "::varchar";
    if (IsGiven(in_filters, 2))
        condition += " AND tablename LIKE $" + std::to_string(marker++) + "::varchar";
    return "SELECT zelvane_database_name, schemaname, tablename, location, input_format FROM svv_external_tables"
           " WHERE " +
           condition;
}

ExternalFindings CatalogExternalQueries::FromExternalTables(const std::vector<SvvExternalTablesInfo>& in_tables)
{
    ExternalFindings found;
    // Stays true without any rows: the schema counts as external even if no table matched.
    found.isExternalSchema = true;
    if (in_tables.empty())
        return found;
    const SvvExternalTablesInfo& first = in_tables.front();
    found.isLocalExternalTable = !first.location.IsNull() && StartsWith(first.location.GetAsUTF8(), "local:");
    found.isNativeFormatExternalTable =
        !first.inputFormat.IsNull() && EqualsIgnoringAsciiCase(first.inputFormat.GetAsUTF8(), "ZelvaneFormat");
    return found;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
