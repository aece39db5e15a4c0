// CatalogFunctionUtilities: the checks of a catalog function's arguments before it runs (null names, name lengths,
// catalogs and schemas the data store does not offer, bookmarks) and the catalog that stands for a null catalog.
#pragma once

#include "DSI/Client/DSIMetadataTableID.h"
#include "ODBC/Catalog/CatalogFunctionId.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IStatement;
}

namespace ODBC
{
class Connection;

/// Stateless; each check stops at the first failure and raises it as an ErrorException of component ODBC_ERROR, row
/// and column -1. The statement is given as what the checks read of it: its connection (SQLGetInfo values, the
/// data-store connection), its data-store statement and the attribute values passed in. Too few values for a
/// function, or an id outside 0 to 13, raises the assertion exception.
class CatalogFunctionUtilities
{
public:
    /// The null checks (HY009) and the length checks (HY090 with the name; 22019 for an escape that is not one
    /// character when a pattern is measured) of the function's arguments, in their order; in_isMetadataId is the
    /// statement's SQL_ATTR_METADATA_ID being SQL_TRUE.
    static void ValidateParametersForCatalogFunction(Connection& in_connection, DSI::IStatement& in_statement,
                                                     CatalogFunctionId in_id,
                                                     const std::vector<Support::Variant>& in_parameters,
                                                     bool in_isMetadataId);

    /// HYC00 for a catalog or schema named on a data store without catalogs or schemas ("%" passes where it is a
    /// pattern), and for variable bookmarks on a forward-only cursor (the statement's SQL_ATTR_USE_BOOKMARKS and
    /// SQL_ATTR_CURSOR_TYPE).
    static void CheckOptionalFeaturesSupportedForCatalogFunction(Connection& in_connection,
                                                                 DSI::IStatement& in_statement, CatalogFunctionId in_id,
                                                                 const std::vector<Support::Variant>& in_parameters,
                                                                 bool in_isMetadataId, std::uint64_t in_useBookmarks,
                                                                 std::uint64_t in_cursorType);

    /// The catalog that stands for a null catalog name: the driver semantics' filter, with the escape doubled and
    /// "%" and "_" escaped (in that order) when in_escapePatternCharacters is set and the filter is not empty.
    static Support::ovrin_wstring GetFilterForNullCatalog(DSI::DSIMetadataTableID in_tableId, Connection& in_connection,
                                                          DSI::IStatement& in_statement,
                                                          bool in_escapePatternCharacters);

    /// The characters a pattern value matches at its least: an unescaped "%" counts 0, an escaped escape, "_" or
    /// "%" counts 1 for the pair, anything else 1. An escape that is not exactly one character throws 22019
    /// "InvalidArgumentValue".
    static std::int64_t GetActualLength(const Support::ovrin_wstring& in_pattern,
                                        const Support::ovrin_wstring& in_escape);
};
} // namespace ODBC
} // namespace Ovrin
