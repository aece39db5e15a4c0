// What the three sources of BulkCellMakers share: one row of makers for a SQL type, instantiated in the source that
// includes the functors' headers.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/Conversions/SqlToCConverterMatrix.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include "BulkCellMakers.h"

#include <array>
#include <utility>

namespace OvrinTest
{
namespace Impl
{
// Indexes the matrix without a range check. The row builder passes only constants; a caller with
// runtime values must check both types first, as HasCharacterBitBinaryBulkCell does.
constexpr bool InBulkTables(Ovrin::Support::TDWType in_sqlType, Ovrin::Support::TDWType in_cType)
{
    using namespace Ovrin::Support;
    return in_cType < TDW_C_DEFAULT && SQL_TO_C_EMPTY != SQL_TO_C_MATRIX.cells[in_sqlType][in_cType] &&
           !(TDW_SQL_CHAR == in_sqlType && TDW_C_LONG == in_cType);
}

// The signature has to stay that of BulkCellMakeFunc, because the rows store this function's
// address. The flags source is used only in the functor branch.
template <Ovrin::Support::TDWType S, Ovrin::Support::TDWType C>
Ovrin::Support::AutoPtr<Ovrin::Support::ISqlToCBulkConverter>
MakeBulkCell(const Ovrin::Support::SqlTypeMetadata& in_source, const Ovrin::Support::SqlCTypeMetadata& in_target,
             Ovrin::Support::IConversionFlagsSource* in_flags)
{
    using namespace Ovrin::Support;
    // With if constexpr the branch not taken is not instantiated, so SqlToCFunctor<S, C> is not
    // required for character-to-character pairs.
    if constexpr (IsCharacterSqlType(S) && (TDW_C_CHAR == C || TDW_C_WCHAR == C))
        return MakeCharacterToCharacterBulkConverter(in_source, in_target);
    else
    {
        typedef SqlToCFunctor<S, C> F;
        return AutoPtr<ISqlToCBulkConverter>(
            new SqlToCBulkConverter<F>(MakeSqlToCFunctor<F>(SqlToCBuildContext(in_source, in_target, in_flags))));
    }
}

// C runs from 0 to TDW_LAST_C_TYPE, so an entry's position in the row is its C type.
template <Ovrin::Support::TDWType S, int... C> constexpr BulkCellRow MakeBulkCellRow(std::integer_sequence<int, C...>)
{
    using Ovrin::Support::TDWType;
    return {[]() -> BulkCellMakeFunc
            {
                // Decided at compile time so that MakeBulkCell is not instantiated for a pair
                // without a cell. The null entry holds the place and keeps later C types at their
                // own index.
                if constexpr (InBulkTables(S, static_cast<TDWType>(C)))
                    return &MakeBulkCell<S, static_cast<TDWType>(C)>;
                else
                    return nullptr;
            }()...};
}

/// The makers of the row S.
template <Ovrin::Support::TDWType S>
constexpr BulkCellRow
    BULK_CELL_ROW = MakeBulkCellRow<S>(std::make_integer_sequence<int, Ovrin::Support::TDW_LAST_C_TYPE + 1>{});
} // namespace Impl
} // namespace OvrinTest
