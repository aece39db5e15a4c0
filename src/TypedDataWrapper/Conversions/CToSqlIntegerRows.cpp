// The C-to-SQL rows of the eleven C integer sources: 88 integer, 11 BIT, 66 interval, 66 character and 55 exact and
// approximate cells.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CIntegerToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
namespace
{
// Proves at compile time that five classes of target account for every filled cell of the integer
// rows, then stores a builder for each of those cells. The predicates feed one counter over the
// shared matrix, so a changed matrix stops the build here until the counts agree again.
constexpr bool IsBitTarget(TDWType in_type)
{
    return TDW_SQL_BIT == in_type;
}

constexpr bool IsExactOrApproximateTarget(TDWType in_type)
{
    // The second test relies on the approximate types having adjacent codes; with NUMERIC and
    // DECIMAL that makes five targets per row, and 11 * 5 = 55.
    return TDW_SQL_NUMERIC == in_type || TDW_SQL_DECIMAL == in_type ||
           (in_type >= TDW_SQL_REAL && in_type <= TDW_SQL_DOUBLE);
}

constexpr int CountIntegerCells(bool (*in_isTarget)(TDWType))
{
    return C_TO_SQL_MATRIX.CountRowsWhere(TDW_C_STINYINT, TDW_C_LONG, in_isTarget);
}

static_assert(88 == CountIntegerCells(IsIntegerSqlType), "integers to integers");
static_assert(11 == CountIntegerCells(IsBitTarget), "integers to BIT");
static_assert(66 == CountIntegerCells(IsSingleFieldIntervalSqlType), "integers to the single-field intervals");
static_assert(66 == CountIntegerCells(IsCharacterSqlType), "integers to the character types");
static_assert(55 == CountIntegerCells(IsExactOrApproximateTarget), "integers to the exact and approximate numbers");
// The classes do not overlap and 88 + 11 + 66 + 66 + 55 = 286, so a cell outside them would break
// this total.
static_assert(286 == C_TO_SQL_MATRIX.CountRows(TDW_C_STINYINT, TDW_C_LONG), "no other integer cell");
} // namespace

void InitializeIntegerCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    // The list must name each source itself: the checks above read only the matrix and would not
    // notice a row left out here.
    FillCToSqlRows<TDW_C_STINYINT, TDW_C_UTINYINT, TDW_C_TINYINT, TDW_C_SBIGINT, TDW_C_UBIGINT, TDW_C_SSHORT,
                   TDW_C_USHORT, TDW_C_SHORT, TDW_C_SLONG, TDW_C_ULONG, TDW_C_LONG>(io_table);
}
} // namespace Support
} // namespace Ovrin
