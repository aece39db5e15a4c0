// Fuzz target: any text to every C number and BIT, from a narrow and from a wide source. A conversion posts at most
// one result, of the kinds the readers document; a stored integer is the text's value exactly (or, with a fraction
// warning, its integral part); the narrow and wide sources agree.
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "ConversionFuzzSupport.h"
#include "Support/ErrorException.h"

#include <sqltypes.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
using namespace Ovrin::Support;

// For integer targets the text is parsed a second time into an exact number and compared with the
// stored value. The other targets get only the checks on results and on narrow and wide agreement.
// The context pointer must not be null.
template <TDWType C> void Check(const char* in_text, std::size_t in_length, const SqlToCBuildContext* in_context)
{
    typedef SqlToCFunctor<TDW_SQL_VARCHAR, C> Narrow;
    typedef SqlToCFunctor<TDW_SQL_WVARCHAR, C> Wide;
    Narrow narrow = MakeSqlToCFunctor<Narrow>(*in_context);
    Wide wide = MakeSqlToCFunctor<Wide>(*in_context);
    const OvrinFuzz::FunctorRun<19> run = OvrinFuzz::RunNarrowAndWide<19>(
        narrow, wide, in_text, in_length,
        {CONV_NUMERIC_OUT_OF_RANGE, CONV_INVALID_CHAR_VAL_FOR_CAST, CONV_FRACTIONAL_TRUNCATION});
    OvrinFuzz::Require(!run.threw, "text is reported through results");
    // The test is made at compile time because CIntegerType<C> is needed inside, and the float,
    // numeric and BIT targets must not instantiate that block.
    if constexpr (IsCIntegerType(C))
    {
        // A conversion that only warned also counts as succeeded, which is why the number of
        // results is looked at again below.
        if (!run.results.Succeeded())
            return;
        CIntegerType<C> stored;
        std::memcpy(&stored, run.value, sizeof stored);
        const TDWExactNumericType value(stored);
        TDWExactNumericType text;
        const char* first = nullptr;
        const char* last = nullptr;
        // The second parse needs a listener, but what it posts plays no part in the checks.
        OvrinFuzz::RecordingListener ignored;
        OvrinFuzz::Require(
            StringTypesConversion::DoConvertCharToSqlExactNumeric(in_text, in_length, text, ignored, first, last),
            "a stored integer comes from a number");
        // Without a result the values must be equal. With one, the text must lie further from zero
        // than the integer: "2.7" stored as 2 compares above it, and "-2.7" stored as -2 compares
        // below it, which the factor -1 turns positive. Storing -3 would fail.
        if (0 == run.results.count)
            OvrinFuzz::Require(0 == text.Compare(value), "the integer is the text's value");
        else
            OvrinFuzz::Require(text.HasFraction() && (text.IsPositive() ? 1 : -1) * text.Compare(value) > 0,
                               "a cut fraction moves the value toward zero");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeConversionsOnce();
    // The first three bytes are settings, so three bytes alone mean empty text.
    if (in_size < 3)
        return 0;
    static OvrinFuzz::FunctorDescriptions s_descriptions;
    // The first remainder is unsigned and gives 0 to 39; the second is signed and gives -39 to 39,
    // so byte 200, read as -56, becomes -16.
    const SqlToCBuildContext context =
        s_descriptions.Context(static_cast<std::int16_t>(in_data[1] % 40),
                               static_cast<std::int16_t>(static_cast<std::int8_t>(in_data[2]) % 40), 2);
    // The text is not null-terminated and may contain zero bytes, so its length has to travel with
    // it.
    const char* text = reinterpret_cast<const char*>(in_data + 3);
    const std::size_t length = in_size - 3;
    try
    {
        // TDW_C_TINYINT and TDW_C_SHORT have cases of their own beside the explicitly signed
        // types; remainder 13 falls to the default.
        switch (in_data[0] % 14)
        {
        case 0:
            Check<TDW_C_STINYINT>(text, length, &context);
            break;
        case 1:
            Check<TDW_C_UTINYINT>(text, length, &context);
            break;
        case 2:
            Check<TDW_C_SSHORT>(text, length, &context);
            break;
        case 3:
            Check<TDW_C_USHORT>(text, length, &context);
            break;
        case 4:
            Check<TDW_C_SLONG>(text, length, &context);
            break;
        case 5:
            Check<TDW_C_ULONG>(text, length, &context);
            break;
        case 6:
            Check<TDW_C_SBIGINT>(text, length, &context);
            break;
        case 7:
            Check<TDW_C_UBIGINT>(text, length, &context);
            break;
        case 8:
            Check<TDW_C_TINYINT>(text, length, &context);
            break;
        case 9:
            Check<TDW_C_FLOAT>(text, length, &context);
            break;
        case 10:
            Check<TDW_C_DOUBLE>(text, length, &context);
            break;
        case 11:
            Check<TDW_C_NUMERIC>(text, length, &context);
            break;
        case 12:
            Check<TDW_C_BIT>(text, length, &context);
            break;
        default:
            Check<TDW_C_SHORT>(text, length, &context);
            break;
        }
    }
    catch (const ErrorException&)
    {
        // Check already refuses a run marked as threw; this covers an ErrorException that escapes
        // from anywhere else in it.
        OvrinFuzz::Require(false, "text is reported through results, never thrown");
    }
    return 0;
}
