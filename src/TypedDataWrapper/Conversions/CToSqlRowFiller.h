// Fills rows of the C-to-SQL table from the matrix: every filled cell of a row gets its builder, so a row's family
// must define the functor of each of its cells (a missing one does not compile).
#pragma once

#include "TypedDataWrapper/Conversions/CToSqlConverterMatrix.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
/// The builder of the character-to-character cells (ConversionFunctors/CCharToSqlFunctor).
AutoPtr<ICToSqlConverter> CToSqlIdentCharCvtBuilder(const SqlCTypeMetadata& in_source, const SqlTypeMetadata& in_target,
                                                    IConversionFlagsSource* in_flags);

namespace Impl
{
template <TDWType C, TDWType S> void FillCToSqlCell(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    if constexpr (C_TO_SQL_DEFAULT_BUILDER == C_TO_SQL_MATRIX.cells[C][S])
        SetDefaultCToSqlBuilder<C, S>(io_table);
    else if constexpr (C_TO_SQL_CHARACTER_BUILDER == C_TO_SQL_MATRIX.cells[C][S])
        io_table[C][S] = &CToSqlIdentCharCvtBuilder;
}

template <TDWType C, int... S>
void FillCToSqlRow(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT], std::integer_sequence<int, S...>)
{
    (FillCToSqlCell<C, static_cast<TDWType>(TDW_FIRST_SQL_TYPE + S)>(io_table), ...);
}
} // namespace Impl

/// Stores the builders of the cells of the rows Sources... that the matrix fills, and nothing else.
template <TDWType... Sources> void FillCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    (Impl::FillCToSqlRow<Sources>(io_table,
                                  std::make_integer_sequence<int, TDW_LAST_SQL_TYPE - TDW_FIRST_SQL_TYPE + 1>{}),
     ...);
}
} // namespace Support
} // namespace Ovrin
