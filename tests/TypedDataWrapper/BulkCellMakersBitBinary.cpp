// The bulk cell makers of the BIT row and the binary rows (BINARY, VARBINARY, LONGVARBINARY).
#include "BulkCellMakers.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"

#include "BulkCellMakerRows.h"

namespace OvrinTest
{
using namespace Ovrin::Support;

const std::array<Impl::BulkCellRow, 4> Impl::BIT_BINARY_BULK_CELLS = {
    BULK_CELL_ROW<TDW_SQL_BIT>, BULK_CELL_ROW<TDW_SQL_BINARY>, BULK_CELL_ROW<TDW_SQL_VARBINARY>,
    BULK_CELL_ROW<TDW_SQL_LONGVARBINARY>};
} // namespace OvrinTest
