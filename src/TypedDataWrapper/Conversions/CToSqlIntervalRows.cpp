// The C-to-SQL rows of the thirteen C interval sources: so far their character and SQL interval targets.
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
/// The cells whose functors exist: the character types and the SQL intervals of the source's family.
constexpr bool IsBuiltIntervalCell(TDWType in_cType, TDWType in_sqlType)
{
    return IsCharacterSqlType(in_sqlType) || IsCToSqlIntervalPair(in_cType, in_sqlType);
}

template <TDWType C, int... S>
void FillBuiltCells(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT], std::integer_sequence<int, S...>)
{
    (
        [&]
        {
            constexpr TDWType target = static_cast<TDWType>(TDW_FIRST_SQL_TYPE + S);
            if constexpr (IsBuiltIntervalCell(C, target))
                SetDefaultCToSqlBuilder<C, target>(io_table);
        }(),
        ...);
}

template <int... C>
void FillIntervalRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT], std::integer_sequence<int, C...>)
{
    (FillBuiltCells<static_cast<TDWType>(TDW_C_INTERVAL_DAY + C)>(
         io_table, std::make_integer_sequence<int, TDW_LAST_SQL_TYPE - TDW_FIRST_SQL_TYPE + 1>{}),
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
