// Fills rows of the SQL-to-SQL table from the matrix: every cell of a built family gets the builder of the class its
// family names for it (a family without the class for one of its cells does not compile); cells of families not
// built yet stay empty.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverterMatrix.h"
#include "TypedDataWrapper/ConverterBuilders.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
/// The builder of the character-to-character cells (Conversions/CharToCharCvt).
AutoPtr<ISqlToSqlConverter> SqlToSqlIdentCharCvtBuilder(const SqlTypeMetadata& in_source,
                                                        const SqlTypeMetadata& in_target,
                                                        IConversionFlagsSource* in_flags);

namespace Impl
{
template <TDWType S, TDWType T> void FillSqlToSqlCell(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    constexpr SqlToSqlFamily family = SQL_TO_SQL_MATRIX.cells[S][T];
    if constexpr (STS_CHARACTER == family)
        io_table[S][T] = &SqlToSqlIdentCharCvtBuilder;
    else if constexpr (STS_EMPTY != family && IsBuilt(family))
        io_table[S][T] = &SqlToSqlBuilder<typename SqlToSqlConverterFor<family, S, T>::type>;
}

template <TDWType S, int... T>
void FillSqlToSqlRow(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT], std::integer_sequence<int, T...>)
{
    (FillSqlToSqlCell<S, static_cast<TDWType>(TDW_FIRST_SQL_TYPE + T)>(io_table), ...);
}
} // namespace Impl

/// Stores the builders of the cells of the rows Sources... whose families are built, and nothing else.
template <TDWType... Sources> void FillSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    (Impl::FillSqlToSqlRow<Sources>(io_table,
                                    std::make_integer_sequence<int, TDW_LAST_SQL_TYPE - TDW_FIRST_SQL_TYPE + 1>{}),
     ...);
}
} // namespace Support
} // namespace Ovrin
