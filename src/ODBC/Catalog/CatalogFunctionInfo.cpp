// CatalogFunctionInfo: the table of catalog functions.
#include "ODBC/Catalog/CatalogFunctionInfo.h"

#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace ODBC
{
namespace
{
// Answers lookups by catalog function id from one constant array generated from
// CatalogFunctions.def. The lookups use the id as the index, without a search, so the
// static_asserts prove at compile time that the array has a row for each id and that row i holds
// id i. Both lookups check the range of the id before they index.
struct CatalogFunctionRow
{
    CatalogFunctionId id;
    const char* name;
    DSI::DSIMetadataTableID table;
};

constexpr CatalogFunctionRow CATALOG_FUNCTIONS[] = {
#define CATALOG_FUNCTION(ID, VALUE, NAME, TABLE) {ID, NAME, DSI::TABLE},
#include "ODBC/Catalog/CatalogFunctions.def"
};
// A row added to or removed from the .def file without a change of CATALOG_FUNCTION_COUNT stops
// the build here.
static_assert(CATALOG_FUNCTION_COUNT == sizeof(CATALOG_FUNCTIONS) / sizeof(CATALOG_FUNCTIONS[0]));

constexpr bool RowsInIdOrder()
{
    for (std::int32_t i = 0; i < CATALOG_FUNCTION_COUNT; ++i)
    {
        if (CATALOG_FUNCTIONS[i].id != i)
            return false;
    }
    return true;
}
static_assert(RowsInIdOrder(), "row i is catalog function i");
} // namespace

const CatalogFunctionInfo& CatalogFunctionInfo::GetInstance()
{
    // A local static is initialized once, even when several threads make the first call together.
    static const CatalogFunctionInfo s_instance;
    return s_instance;
}

DSI::DSIMetadataTableID CatalogFunctionInfo::GetDSIMetadataTableIdForCatalogFunctionId(CatalogFunctionId in_id) const
{
    // The enum has a fixed underlying type, so a cast can give it a value outside 0 to 13; the
    // check keeps such a value from indexing the array.
    if (in_id < 0 || in_id >= CATALOG_FUNCTION_COUNT)
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::MetadataTableIDNotFoundForCatalogFunctionId));
    return CATALOG_FUNCTIONS[in_id].table;
}

const char* CatalogFunctionInfo::GetString(CatalogFunctionId in_id) const
{
    OVRIN_ASSERT_MSG(in_id >= 0 && in_id < CATALOG_FUNCTION_COUNT, "Invalid enum value %lld",
                     static_cast<long long>(in_id));
    return CATALOG_FUNCTIONS[in_id].name;
}
} // namespace ODBC
} // namespace Ovrin
