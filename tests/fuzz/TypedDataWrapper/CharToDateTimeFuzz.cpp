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
    unsigned char narrowValue[16] = {};
    unsigned char wideValue[16] = {};
    long narrowLength = 16;
    long wideLength = 16;
    OvrinFuzz::RecordingListener narrowResults;
    OvrinFuzz::RecordingListener wideResults;
    InvokeSqlToCFunctor(narrow, in_text, static_cast<long>(in_length), narrowValue, narrowLength, narrowResults);
    const std::string wideText = OvrinFuzz::WidenBytes(in_text, in_length);
    InvokeSqlToCFunctor(wide, wideText.data(), static_cast<long>(wideText.size()), wideValue, wideLength, wideResults);
    OvrinFuzz::Require(narrowResults.count <= 1, "one result at most");
    OvrinFuzz::Require(narrowResults.count == wideResults.count && narrowResults.state == wideResults.state &&
                           narrowLength == wideLength,
                       "narrow and wide sources agree");
    if (TDW_C_TYPE_TIMESTAMP != C || 0 == std::memcmp(narrowValue, wideValue, 6))
    {
        // A time alone takes today's date: two readings may fall on either side of midnight.
        OvrinFuzz::Require(0 == std::memcmp(narrowValue, wideValue, sizeof narrowValue), "the same value is stored");
    }
    if (narrowResults.count)
    {
        const ConversionState state = narrowResults.state;
        OvrinFuzz::Require(CONV_NUMERIC_OUT_OF_RANGE == state || CONV_INVALID_CHAR_VAL_FOR_CAST == state ||
                               CONV_FRACTIONAL_TRUNCATION == state,
                           "a documented result");
    }
    if (!narrowResults.Succeeded())
        return;
    if constexpr (TDW_C_TYPE_DATE == C)
    {
        SQL_DATE_STRUCT date;
        std::memcpy(&date, narrowValue, sizeof date);
        OvrinFuzz::Require(TDWDate::Validate(date.year, date.month, date.day), "a valid date");
    }
    else if constexpr (TDW_C_TYPE_TIME == C)
    {
        SQL_TIME_STRUCT time;
        std::memcpy(&time, narrowValue, sizeof time);
        OvrinFuzz::Require(time.hour < 24 && time.minute < 60 && time.second < 62, "a valid time");
    }
    else if constexpr (TDW_C_TYPE_TIMESTAMP == C)
    {
        TDWTimestamp stamp;
        std::memcpy(&stamp, narrowValue, sizeof stamp);
        OvrinFuzz::Require(stamp.IsValid(), "a valid timestamp");
        std::uint32_t unit = 1;
        for (int i = std::clamp<int>(in_context.GetTargetPrecision(), 0, 9); i < 9; ++i)
            unit *= 10;
        OvrinFuzz::Require(0 == stamp.Fraction % unit, "no fraction digit beyond the precision");
    }
    OvrinFuzz::Require(16 == narrowLength || 6 == narrowLength, "the size of the structure is reported");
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
