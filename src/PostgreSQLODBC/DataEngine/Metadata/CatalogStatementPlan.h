// CatalogStatementPlan: the server statement name and the parameters of one catalog request.
#pragma once

#include "DSI/Client/DSIMetadataTableID.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class Variant;
}

namespace PostgreSQLODBC
{
struct CatalogQuerySettings;

/// The name under which a catalog statement is prepared once per connection, and the UTF-8 values of its $n
/// markers in marker order.
struct CatalogStatementPlan
{
    std::string name;
    std::vector<std::string> parameters;

    /// "PGODBCStmt-", the function's base name, its variant suffix, the names of the present arguments and, for
    /// SQLTables with a type list, "TableType" and the number of types. The parameters agree with the markers that
    /// the catalog query builder writes for the same request: an argument is present when it is not NULL (an empty
    /// string is present), on both sides. A table ID without a statement gives an empty plan.
    static CatalogStatementPlan Make(DSI::DSIMetadataTableID in_tableId,
                                     const std::vector<Support::Variant>& in_filters, bool in_isExternalSchema,
                                     bool in_isLocalExternalTable, bool in_isNativeFormatExternalTable,
                                     const CatalogQuerySettings& in_settings);

    /// For each index from first to last inclusive and not skipped whose filter is not NULL: appends its UTF-8 text to
    /// the list and names[index] to io_name. Indices beyond the filters are absent.
    static std::vector<std::string> CreateFiltersToSend(const std::vector<Support::Variant>& in_filters,
                                                        std::size_t in_first, std::size_t in_last,
                                                        const std::set<std::size_t>& in_skip,
                                                        const std::vector<const char*>& in_names, std::string& io_name);

    /// Removes trailing, then leading blanks, tabs, line feeds, vertical tabs, form feeds and carriage returns.
    static void Trim(std::string& io_text);

    /// The items of a table-type list: split at every comma (empty items kept), each trimmed, stripped of one
    /// enclosing pair of single quotes (a lone quote leaves an empty item) and trimmed again.
    static std::vector<std::string> SplitTableTypes(const std::string& in_types);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
