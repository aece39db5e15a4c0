// Fills rows of the SQL-to-C table from the matrix: every filled cell of a row gets its builder, so a row's family
// must define the functor of each of its cells (a missing one does not compile).
#pragma once

#include "TypedDataWrapper/Conversions/SqlToCConverterMatrix.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
/// The builder of the character-to-character cells (ConversionFunctors/SqlCharToCFunctor).
AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                                    IConversionFlagsSource* in_flags);

namespace Impl
{
template <TDWType S, TDWType C> void FillSqlToCCell(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    if constexpr (SQL_TO_C_DEFAULT_BUILDER == SQL_TO_C_MATRIX.cells[S][C])
        SetDefaultSqlToCBuilder<S, C>(io_table);
    else if constexpr (SQL_TO_C_CHARACTER_BUILDER == SQL_TO_C_MATRIX.cells[S][C])
        SetCharacterSqlToCBuilder<S, C>(io_table, &SqlToCIdentCharCvtBuilder);
}

template <TDWType S, int... C>
void FillSqlToCRow(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT], std::integer_sequence<int, C...>)
{
    (FillSqlToCCell<S, static_cast<TDWType>(C)>(io_table), ...);
}
} // namespace Impl

/// Stores the builders of the cells of the rows Sources... that the matrix fills, and nothing else.
template <TDWType... Sources> void FillSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    (Impl::FillSqlToCRow<Sources>(io_table, std::make_integer_sequence<int, TDW_LAST_C_TYPE + 1>{}), ...);
}
} // namespace Support
} // namespace Ovrin
