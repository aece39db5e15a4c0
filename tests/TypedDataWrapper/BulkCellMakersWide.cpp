// The bulk cell makers of the wide character rows (WCHAR, WVARCHAR, WLONGVARCHAR).
#include "BulkCellMakers.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"

#include "BulkCellMakerRows.h"

namespace OvrinTest
{
using namespace Ovrin::Support;

const std::array<Impl::BulkCellRow, 3> Impl::WIDE_CHARACTER_BULK_CELLS = {
    BULK_CELL_ROW<TDW_SQL_WCHAR>, BULK_CELL_ROW<TDW_SQL_WVARCHAR>, BULK_CELL_ROW<TDW_SQL_WLONGVARCHAR>};
} // namespace OvrinTest
