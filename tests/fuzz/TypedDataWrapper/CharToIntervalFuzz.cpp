// Fuzz target: any text to the thirteen C interval structures, from a narrow and from a wide source, with fuzzed
// leading and fractional seconds precisions and one converter per kind kept across inputs (its literal parser is
// reused). A conversion posts at most one result of the expected kinds and reports 28; a value stored without an
// error has the kind's type, its lower fields in range and a leading field within the leading precision.
#include "Support/Exceptions/NumberConversionOutOfRangeException.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/IntervalKindTraits.h"

#include "ConversionFuzzSupport.h"
#include "Support/ErrorException.h"

#include <sqltypes.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
using namespace Ovrin::Support;

// Counts decimal digits for the leading precision check. 1234 is divided three times (123, 12, 1)
// and gives 4; zero skips the loop and counts as one digit.
unsigned int Digits(std::uint64_t in_value)
{
    unsigned int digits = 1;
    while (in_value >= 10)
    {
        in_value /= 10;
        ++digits;
    }
    return digits;
}

template <TDWType C> void Check(const char* in_text, std::size_t in_length, const SqlToCBuildContext& in_context)
{
    typedef SqlToCFunctor<TDW_SQL_CHAR, C> Narrow;
    typedef SqlToCFunctor<TDW_SQL_WCHAR, C> Wide;
    // These are built once for each C, from the context of the first input that reaches this kind,
    // and then reused.
    static Narrow s_narrow = MakeSqlToCFunctor<Narrow>(in_context);
    static Wide s_wide = MakeSqlToCFunctor<Wide>(in_context);
    // Later inputs bring other precisions, so both are set again on every call. Otherwise the
    // converters would work with the first input's precisions while the checks below use the
    // current ones.
    s_narrow.leadingPrecision = s_wide.leadingPrecision = in_context.GetTargetLeadingPrecision();
    s_narrow.precision = s_wide.precision = in_context.GetTargetPrecision();
    const OvrinFuzz::FunctorRun<28> run = OvrinFuzz::RunNarrowAndWide<28>(
        s_narrow, s_wide, in_text, in_length,
        {CONV_INTERVAL_FIELD_OVERFLOW, CONV_INVALID_CHAR_VAL_FOR_CAST, CONV_FRACTIONAL_TRUNCATION});
    if (run.threw)
        return; // a literal's precision beyond 32 bits
    // This stands before the success test, so the size must be reported even when the conversion
    // posted an error.
    OvrinFuzz::Require(28 == run.length, "28 reported");
    SQL_INTERVAL_STRUCT narrowValue;
    // Copying the bytes avoids reading the buffer through a pointer of another type or alignment.
    std::memcpy(&narrowValue, run.value, sizeof narrowValue);
    if (!run.results.Succeeded())
        return;
    // The pointer is used without a null test, so C must be one of the interval kinds, as in every
    // call below.
    const IntervalKindTraits& kind = *GetIntervalKindForTDWType(C);
    OvrinFuzz::Require(kind.sqlIsCode == static_cast<int>(narrowValue.interval_type), "the kind's type");
    // Both names refer to the same union, and only the one that fits the kind holds the value. The
    // fraction lies past the end of the year-month pair, so the last check also asks for zero
    // there in the year and month kinds.
    const auto& ds = narrowValue.intval.day_second;
    const auto& ym = narrowValue.intval.year_month;
    std::uint64_t leading = 0;
    switch (C)
    {
    case TDW_C_INTERVAL_YEAR:
    case TDW_C_INTERVAL_YEAR_TO_MONTH:
        leading = ym.year;
        // A plain year leaves the month at zero; year to month allows 0 to 11, since 12 would be
        // another year.
        OvrinFuzz::Require(TDW_C_INTERVAL_YEAR == C ? 0 == ym.month : ym.month < 12, "the month in range");
        break;
    case TDW_C_INTERVAL_MONTH:
        // A leading field is not held to its calendar range: 14 months is a valid value here, as
        // are 30 hours or 75 seconds below.
        leading = ym.month;
        break;
    case TDW_C_INTERVAL_DAY:
    case TDW_C_INTERVAL_DAY_TO_HOUR:
    case TDW_C_INTERVAL_DAY_TO_MINUTE:
    case TDW_C_INTERVAL_DAY_TO_SECOND:
        leading = ds.day;
        OvrinFuzz::Require(ds.hour < 24 && ds.minute < 60 && ds.second < 60, "the lower fields in range");
        break;
    case TDW_C_INTERVAL_HOUR:
    case TDW_C_INTERVAL_HOUR_TO_MINUTE:
    case TDW_C_INTERVAL_HOUR_TO_SECOND:
        leading = ds.hour;
        OvrinFuzz::Require(0 == ds.day && ds.minute < 60 && ds.second < 60, "the lower fields in range");
        break;
    case TDW_C_INTERVAL_MINUTE:
    case TDW_C_INTERVAL_MINUTE_TO_SECOND:
        leading = ds.minute;
        OvrinFuzz::Require(0 == ds.day && 0 == ds.hour && ds.second < 60, "the lower fields in range");
        break;
    // Only TDW_C_INTERVAL_SECOND is left for this case.
    default:
        leading = ds.second;
        break;
    }
    // The nine-digit cap holds even when the precision is larger. With a precision of 2, 99 passes
    // and 100 does not. The digit count is made signed so that a negative precision compares as
    // negative.
    OvrinFuzz::Require(leading <= 999999999 &&
                           static_cast<std::int64_t>(Digits(leading)) <= in_context.GetTargetLeadingPrecision(),
                       "the leading field within its precision");
    // The limit is ten to the clamped precision: 3 gives 1000, so 999 is the largest fraction, and
    // 0 gives 1, so the fraction must be zero.
    std::uint64_t limit = 1;
    for (int i = 0; i < std::clamp<int>(in_context.GetTargetPrecision(), 0, 9); ++i)
        limit *= 10;
    OvrinFuzz::Require(!kind.hasSeconds || ds.fraction < limit, "the fraction within its precision");
    OvrinFuzz::Require(kind.hasSeconds || 0 == ds.fraction, "no fraction without seconds");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeConversionsOnce();
    // Three bytes choose the kind and the precisions; an input of just three bytes tests empty
    // text.
    if (in_size < 3)
        return 0;
    static OvrinFuzz::FunctorDescriptions s_descriptions;
    // The signed remainder runs from -11 to 11, reaching past both ends of the 0 to 9 range used
    // in the checks: byte 14 gives 2 and byte 243, read as -13, gives -1.
    const SqlToCBuildContext context =
        s_descriptions.Context(static_cast<std::int16_t>(static_cast<std::int8_t>(in_data[1]) % 12), 0,
                               static_cast<std::int8_t>(in_data[2]) % 12);
    const char* text = reinterpret_cast<const char*>(in_data + 3);
    const std::size_t length = in_size - 3;
    try
    {
        // Renumbering these cases would make saved inputs exercise other kinds.
        switch (in_data[0] % 13)
        {
        case 0:
            Check<TDW_C_INTERVAL_DAY>(text, length, context);
            break;
        case 1:
            Check<TDW_C_INTERVAL_DAY_TO_HOUR>(text, length, context);
            break;
        case 2:
            Check<TDW_C_INTERVAL_DAY_TO_MINUTE>(text, length, context);
            break;
        case 3:
            Check<TDW_C_INTERVAL_DAY_TO_SECOND>(text, length, context);
            break;
        case 4:
            Check<TDW_C_INTERVAL_HOUR>(text, length, context);
            break;
        case 5:
            Check<TDW_C_INTERVAL_HOUR_TO_MINUTE>(text, length, context);
            break;
        case 6:
            Check<TDW_C_INTERVAL_HOUR_TO_SECOND>(text, length, context);
            break;
        case 7:
            Check<TDW_C_INTERVAL_MINUTE>(text, length, context);
            break;
        case 8:
            Check<TDW_C_INTERVAL_MINUTE_TO_SECOND>(text, length, context);
            break;
        case 9:
            Check<TDW_C_INTERVAL_MONTH>(text, length, context);
            break;
        case 10:
            Check<TDW_C_INTERVAL_SECOND>(text, length, context);
            break;
        case 11:
            Check<TDW_C_INTERVAL_YEAR>(text, length, context);
            break;
        default:
            Check<TDW_C_INTERVAL_YEAR_TO_MONTH>(text, length, context);
            break;
        }
    }
    catch (const ErrorException&)
    {
        // An exception that arrives here was not recorded in run.threw, so it is not the one Check
        // accepts.
        OvrinFuzz::Require(false, "text is reported through results; only a literal's precision is thrown");
    }
    return 0;
}
