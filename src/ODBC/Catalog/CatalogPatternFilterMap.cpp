// CatalogPatternFilterMap: the pattern-value arguments per catalog function.
#include "ODBC/Catalog/CatalogPatternFilterMap.h"

#include "Support/Assertions.h"

#include <cstddef>

namespace Ovrin
{
namespace ODBC
{
namespace
{
using namespace DSI;

/// At most three pattern-value arguments; unused places hold -1.
struct PatternTags
{
    std::int32_t tags[3];
};

constexpr PatternTags PATTERN_TAGS[CATALOG_FUNCTION_COUNT] = {
    {{DSI_TAG_SCHEMA, DSI_TAG_TABLE_NAME, -1}},                      // SQLTables (the catalog too: ODBC 3 only)
    {{-1, -1, -1}},                                                  // SQLTables (catalogs)
    {{DSI_TAG_SCHEMA, -1, -1}},                                      // SQLTables (schemas)
    {{-1, -1, -1}},                                                  // SQLTables (table types)
    {{DSI_TAG_SCHEMA, DSI_TAG_TABLE_NAME, -1}},                      // SQLTablePrivileges
    {{DSI_TAG_SCHEMA, DSI_TAG_TABLE_NAME, DSI_TAG_COLUMN_NAME}},     // SQLColumns
    {{DSI_TAG_COLUMN_NAME, -1, -1}},                                 // SQLColumnPrivileges
    {{-1, -1, -1}},                                                  // SQLForeignKeys
    {{-1, -1, -1}},                                                  // SQLPrimaryKeys
    {{-1, -1, -1}},                                                  // SQLSpecialColumns
    {{-1, -1, -1}},                                                  // SQLStatistics
    {{DSI_TAG_SCHEMA, DSI_TAG_PROCEDURE_NAME, -1}},                  // SQLProcedures
    {{DSI_TAG_SCHEMA, DSI_TAG_PROCEDURE_NAME, DSI_TAG_COLUMN_NAME}}, // SQLProcedureColumns
    {{-1, -1, -1}},                                                  // SQLGetTypeInfo
};
} // namespace

const CatalogPatternFilterMap& CatalogPatternFilterMap::GetInstance()
{
    static const CatalogPatternFilterMap s_instance;
    return s_instance;
}

bool CatalogPatternFilterMap::SupportsSearchPattern(CatalogFunctionId in_id, DSIOutputMetadataColumnTag in_tag) const
{
    OVRIN_ASSERT_MSG(static_cast<std::size_t>(in_id) < static_cast<std::size_t>(CATALOG_FUNCTION_COUNT),
                     "static_cast<size_t>(in_catalogFunctionID) < m_patternFilterMap.size()");
    for (std::int32_t tag : PATTERN_TAGS[in_id].tags)
    {
        if (tag == in_tag)
            return true;
    }
    return false;
}
} // namespace ODBC
} // namespace Ovrin
