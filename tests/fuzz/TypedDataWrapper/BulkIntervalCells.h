// The interval cells of the bulk tables for tdw_bulk_cells: by SQL type (65 to 77) and C type, the maker of the
// cell's bulk converter (the loop over its functor, as every bulk table builds it) and the builder of its
// single-value converter in the SQL-to-C table; empty where the row has no cell.
#pragma once

#include "DSI/SqlToCBulkCells.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/ISqlToCConverter.h"

#include <array>
#include <utility>

namespace OvrinFuzz
{
struct IntervalBulkCell
{
    Ovrin::Support::AutoPtr<Ovrin::Support::ISqlToCBulkConverter> (*make)(const Ovrin::Support::SqlTypeMetadata&,
                                                                          const Ovrin::Support::SqlCTypeMetadata&,
                                                                          Ovrin::Support::IConversionFlagsSource*);
    Ovrin::Support::AutoPtr<Ovrin::Support::ISqlToCConverter> (*single)(const Ovrin::Support::SqlTypeMetadata&,
                                                                        const Ovrin::Support::SqlCTypeMetadata&,
                                                                        Ovrin::Support::IConversionFlagsSource*);
};

namespace Impl
{
template <Ovrin::Support::TDWType S, Ovrin::Support::TDWType C>
Ovrin::Support::AutoPtr<Ovrin::Support::ISqlToCBulkConverter>
MakeIntervalBulkCell(const Ovrin::Support::SqlTypeMetadata& in_source,
                     const Ovrin::Support::SqlCTypeMetadata& in_target,
                     Ovrin::Support::IConversionFlagsSource* in_flags)
{
    using namespace Ovrin::Support;
    typedef SqlToCFunctor<S, C> F;
    return AutoPtr<ISqlToCBulkConverter>(
        new SqlToCBulkConverter<F>(MakeSqlToCFunctor<F>(SqlToCBuildContext(in_source, in_target, in_flags))));
}

template <Ovrin::Support::TDWType S, int... C>
constexpr std::array<IntervalBulkCell, Ovrin::DSI::SQL_TO_C_BULK_COLUMN_COUNT>
IntervalBulkRow(std::integer_sequence<int, C...>)
{
    using Ovrin::Support::TDWType;
    return {[]() -> IntervalBulkCell
            {
                if constexpr (Ovrin::DSI::HasSqlToCBulkCell(S, static_cast<TDWType>(C)))
                    return {&MakeIntervalBulkCell<S, static_cast<TDWType>(C)>,
                            &Ovrin::Support::QelSqlToCDefaultBuilder<S, static_cast<TDWType>(C)>::Builder};
                else
                    return {nullptr, nullptr};
            }()...};
}

template <int... S>
constexpr std::array<std::array<IntervalBulkCell, Ovrin::DSI::SQL_TO_C_BULK_COLUMN_COUNT>, sizeof...(S)>
IntervalBulkRows(std::integer_sequence<int, S...>)
{
    return {IntervalBulkRow<static_cast<Ovrin::Support::TDWType>(Ovrin::Support::TDW_SQL_INTERVAL_DAY + S)>(
        std::make_integer_sequence<int, Ovrin::DSI::SQL_TO_C_BULK_COLUMN_COUNT>{})...};
}
} // namespace Impl

/// The cells of rows 65 to 77, by SQL type minus TDW_SQL_INTERVAL_DAY, then C type.
inline constexpr auto INTERVAL_BULK_CELLS =
    Impl::IntervalBulkRows(std::make_integer_sequence<int, Ovrin::Support::TDW_SQL_INTERVAL_YEAR_TO_MONTH -
                                                               Ovrin::Support::TDW_SQL_INTERVAL_DAY + 1>{});
} // namespace OvrinFuzz
