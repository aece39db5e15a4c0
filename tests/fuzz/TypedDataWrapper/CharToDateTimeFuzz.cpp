// Fuzz target: any text to C DATE, TIME, TIMESTAMP and GUID, from a narrow and from a wide source. A conversion posts
// at most one result, of the kinds the readers document; what it stores without an error is a valid value (a
// timestamp's fraction within the precision); the narrow and wide sources agree.
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTimestamp.h"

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

template <TDWType C> void Check(const char* in_text, std::size_t in_length, const SqlToCBuildContext& in_context)
{
    typedef SqlToCFunctor<TDW_SQL_LONGVARCHAR, C> Narrow;
    typedef SqlToCFunctor<TDW_SQL_WLONGVARCHAR, C> Wide;
    Narrow narrow = MakeSqlToCFunctor<Narrow>(in_context);
    Wide wide = MakeSqlToCFunctor<Wide>(in_context);
    // A time alone takes today's date: two readings may fall on either side of midnight.
    const bool comparable = TDW_C_TYPE_TIMESTAMP != C;
    const OvrinFuzz::FunctorRun<16> run = OvrinFuzz::RunNarrowAndWide<16>(
        narrow, wide, in_text, in_length,
        {CONV_NUMERIC_OUT_OF_RANGE, CONV_INVALID_CHAR_VAL_FOR_CAST, CONV_FRACTIONAL_TRUNCATION}, comparable);
    OvrinFuzz::Require(!run.threw, "text is reported through results");
    if (!run.results.Succeeded())
        return;
    if constexpr (TDW_C_TYPE_DATE == C)
    {
        SQL_DATE_STRUCT date;
        std::memcpy(&date, run.value, sizeof date);
        OvrinFuzz::Require(TDWDate::Validate(date.year, date.month, date.day), "a valid date");
    }
    else if constexpr (TDW_C_TYPE_TIME == C)
    {
        SQL_TIME_STRUCT time;
        std::memcpy(&time, run.value, sizeof time);
        OvrinFuzz::Require(time.hour < 24 && time.minute < 60 && time.second < 62, "a valid time");
    }
    else if constexpr (TDW_C_TYPE_TIMESTAMP == C)
    {
        TDWTimestamp stamp;
        std::memcpy(&stamp, run.value, sizeof stamp);
        OvrinFuzz::Require(stamp.IsValid(), "a valid timestamp");
        std::uint32_t unit = 1;
        for (int i = std::clamp<int>(in_context.GetTargetPrecision(), 0, 9); i < 9; ++i)
            unit *= 10;
        OvrinFuzz::Require(0 == stamp.Fraction % unit, "no fraction digit beyond the precision");
    }
    OvrinFuzz::Require(16 == run.length || 6 == run.length, "the size of the structure is reported");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeConversionsOnce();
    if (in_size < 2)
        return 0;
    static OvrinFuzz::FunctorDescriptions s_descriptions;
    const SqlToCBuildContext context =
        s_descriptions.Context(static_cast<std::int16_t>(static_cast<std::int8_t>(in_data[1]) % 12), 0, 2);
    const char* text = reinterpret_cast<const char*>(in_data + 2);
    const std::size_t length = in_size - 2;
    try
    {
        switch (in_data[0] % 4)
        {
        case 0:
            Check<TDW_C_TYPE_DATE>(text, length, context);
            break;
        case 1:
            Check<TDW_C_TYPE_TIME>(text, length, context);
            break;
        case 2:
            Check<TDW_C_TYPE_TIMESTAMP>(text, length, context);
            break;
        default:
            Check<TDW_C_GUID>(text, length, context);
            break;
        }
    }
    catch (const ErrorException&)
    {
        OvrinFuzz::Require(false, "text is reported through results, never thrown");
    }
    return 0;
}
