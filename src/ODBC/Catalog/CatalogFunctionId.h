// CatalogFunctionId: the catalog functions a statement runs, numbered like the metadata tables that answer them.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
enum CatalogFunctionId : std::int32_t
{
#define CATALOG_FUNCTION(ID, VALUE, NAME, TABLE) ID = VALUE,
#include "ODBC/Catalog/CatalogFunctions.def"
    CATALOG_FUNCTION_COUNT = 14 // the number of ids, 0 to 13
};
} // namespace ODBC
} // namespace Ovrin
