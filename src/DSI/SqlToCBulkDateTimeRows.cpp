// The TYPE_DATE, TYPE_TIME and TYPE_TIMESTAMP rows of the default bulk tables: one native date, time or timestamp
// per row into each C type of the row by the cell's functor; TIMESTAMP to C TIMESTAMP cuts to the bound precision.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
/// TIMESTAMP to C TIMESTAMP: the value with its fraction cut to the precision the application bound (clamped to
/// 0..9), where the single-value converter cuts to the column's; 01S07 when that drops a non-zero part.
struct TimestampToBoundTimestampFunctor
{
    explicit TimestampToBoundTimestampFunctor(const SqlToCBuildContext& in_context)
        : boundPrecision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(SQL_TIMESTAMP_STRUCT);
        TDWTimestamp value = Support::Impl::ReadSqlValue<TDWTimestamp>(in_source);
        const bool cut = Support::Impl::CutFraction(value.Fraction, boundPrecision);
        if (io_target)
            std::memcpy(io_target, &value, sizeof value);
        if (cut)
            Support::Impl::PostFractionalTruncationDown(in_listener);
    }

    std::int16_t boundPrecision; // the C TIMESTAMP's fractional-seconds precision
};

struct DateTimeCells
{
    template <TDWType S, TDWType C> static constexpr DSISqlToCBulkBuilderFunc Builder()
    {
        if constexpr (TDW_SQL_TYPE_TIMESTAMP == S && TDW_C_TYPE_TIMESTAMP == C)
            return &BuildSqlToCBulkConverter<TimestampToBoundTimestampFunctor>;
        else
            return SqlToCBulkFunctorCells::Builder<S, C>();
    }
};
} // namespace

constexpr std::array<DSISqlToCBulkBuilderRow, 3> DSI_BULK_DATE_TIME_ROWS =
    MakeSqlToCBulkBuilderRows<DateTimeCells, TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP>();
} // namespace DSI
} // namespace Ovrin
