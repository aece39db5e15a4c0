// The C-to-SQL rows of the thirteen C interval sources: so far their character targets.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CIntervalToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
namespace CToSqlIntervalRowsImpl
{
template <TDWType C, int... S>
void FillCharacterCells(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT], std::integer_sequence<int, S...>)
{
    (SetDefaultCToSqlBuilder<C, static_cast<TDWType>(TDW_SQL_CHAR + S)>(io_table), ...);
}

template <int... C>
void FillIntervalRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT], std::integer_sequence<int, C...>)
{
    (FillCharacterCells<static_cast<TDWType>(TDW_C_INTERVAL_DAY + C)>(
         io_table, std::make_integer_sequence<int, TDW_SQL_WLONGVARCHAR - TDW_SQL_CHAR + 1>{}),
     ...);
}
} // namespace CToSqlIntervalRowsImpl

void InitializeIntervalCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    CToSqlIntervalRowsImpl::FillIntervalRows(
        io_table, std::make_integer_sequence<int, TDW_C_INTERVAL_YEAR_TO_MONTH - TDW_C_INTERVAL_DAY + 1>{});
}
} // namespace Support
} // namespace Ovrin
