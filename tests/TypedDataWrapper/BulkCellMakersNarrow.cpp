// The bulk cell makers of the narrow character rows (CHAR, VARCHAR, LONGVARCHAR), and the lookup of every row.
#include "BulkCellMakers.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"

#include "BulkCellMakerRows.h"

namespace OvrinTest
{
using namespace Ovrin::Support;

// The order must follow the SQL type values, because the lookup uses the distance from
// TDW_SQL_CHAR as the index.
const std::array<Impl::BulkCellRow, 3> Impl::NARROW_CHARACTER_BULK_CELLS = {
    BULK_CELL_ROW<TDW_SQL_CHAR>, BULK_CELL_ROW<TDW_SQL_VARCHAR>, BULK_CELL_ROW<TDW_SQL_LONGVARCHAR>};

bool HasCharacterBitBinaryBulkCell(TDWType in_sqlType, TDWType in_cType)
{
    // The range tests come first, since InBulkTables indexes the matrix with both values.
    return in_sqlType >= FIRST_BULK_CELL_ROW && in_sqlType <= LAST_BULK_CELL_ROW && in_cType >= 0 &&
           in_cType <= TDW_LAST_C_TYPE && Impl::InBulkTables(in_sqlType, in_cType);
}

BulkCellMakeFunc CharacterBitBinaryBulkCell(TDWType in_sqlType, TDWType in_cType)
{
    // The rows were filled by the same InBulkTables test, so a pair that passes here has a maker.
    if (!HasCharacterBitBinaryBulkCell(in_sqlType, in_cType))
        return nullptr;
    if (in_sqlType <= TDW_SQL_LONGVARCHAR)
        return Impl::NARROW_CHARACTER_BULK_CELLS[in_sqlType - TDW_SQL_CHAR][in_cType];
    if (in_sqlType <= TDW_SQL_WLONGVARCHAR)
        return Impl::WIDE_CHARACTER_BULK_CELLS[in_sqlType - TDW_SQL_WCHAR][in_cType];
    // Each group is indexed from its first type: VARBINARY is 47 and BIT 45, giving index 2, the
    // third row.
    return Impl::BIT_BINARY_BULK_CELLS[in_sqlType - TDW_SQL_BIT][in_cType];
}
} // namespace OvrinTest
