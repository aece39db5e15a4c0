// Fuzz target: any text through the readers of bare interval field text (the first byte chooses the reader and the
// fractional precision; the rest is the text, copied to a heap block of exactly its size so that AddressSanitizer
// sees any read past it). Each reader gives null or one of its listed results; on success the day-time record holds
// one to five fields, a first field of at most nine digits, later fields below 100 and a fraction below 10^9, the
// year-month record a year of at most nine digits and a month below 12 when one was given, and the digit reader
// moved by one to N digits.
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/CharToIntervalCvt.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
using namespace Ovrin::Support;
using namespace Ovrin::Support::IntervalFieldTextReaders;

/// The result's state, or CONV_LOGIC_ERROR for none; the result is deleted.
ConversionState StateOf(ConversionResult* in_result)
{
    std::unique_ptr<ConversionResult> owned(in_result);
    return owned ? owned->GetConversionState() : CONV_LOGIC_ERROR;
}

bool IsReaderState(ConversionState in_state)
{
    return CONV_LOGIC_ERROR == in_state || CONV_INVALID_CHAR_VAL_FOR_CAST == in_state ||
           CONV_INTERVAL_FIELD_OVERFLOW == in_state;
}

void FuzzDaySecond(const char* in_text, std::size_t in_length, std::int16_t in_precision)
{
    DaySecondValueStruct record;
    const ConversionState state = StateOf(CharToDaySecondInterval(in_text, in_length, record, in_precision));
    OvrinFuzz::Require(IsReaderState(state), "day-time: a listed result");
    if (CONV_LOGIC_ERROR != state)
        return;
    OvrinFuzz::Require(record.fieldsRead >= 1 && record.fieldsRead <= 5, "day-time: one to five fields");
    OvrinFuzz::Require(record.firstField <= 3, "day-time: the first field is no fraction");
    const std::uint32_t fields[] = {record.day, record.hour, record.minute, record.second};
    for (unsigned int slot = 0; slot < 4; ++slot)
    {
        const std::uint32_t limit = slot == record.firstField ? 1000000000u : 100u;
        OvrinFuzz::Require(slot < record.firstField ? 0 == fields[slot] : fields[slot] < limit,
                           "day-time: fields within their digits");
    }
    OvrinFuzz::Require(record.fraction < 1000000000u && record.fractionDigits <= 9, "day-time: a fraction of nine "
                                                                                    "digits");
}

void FuzzYearMonth(const char* in_text, std::size_t in_length)
{
    YearMonthValueStruct record;
    const ConversionState state = StateOf(CharToYearMonthInterval(in_text, in_length, record));
    OvrinFuzz::Require(IsReaderState(state), "year-month: a listed result");
    if (CONV_LOGIC_ERROR != state)
        return;
    OvrinFuzz::Require(record.year < 1000000000u, "year-month: nine year digits");
    OvrinFuzz::Require(record.isYearOnly ? 0 == record.month : record.month < 12, "year-month: a month below 12");
}

template <unsigned int N> void FuzzDigits(const char* in_text, std::size_t in_length)
{
    const char* begin = in_text;
    unsigned int value = 0;
    const ConversionState state = StateOf(ConvertDigitStringToNum<unsigned int, N>(begin, in_text + in_length, value));
    OvrinFuzz::Require(CONV_LOGIC_ERROR == state || CONV_INVALID_CHAR_VAL_FOR_CAST == state, "digits: listed result");
    if (CONV_LOGIC_ERROR != state)
    {
        OvrinFuzz::Require(begin == in_text, "digits: nothing taken on failure");
        return;
    }
    const std::size_t taken = static_cast<std::size_t>(begin - in_text);
    OvrinFuzz::Require(taken >= 1 && taken <= N && taken <= in_length, "digits: one to N taken");
    unsigned int expected = 0;
    for (std::size_t i = 0; i < taken; ++i)
        expected = expected * 10 + static_cast<unsigned int>(in_text[i] - '0');
    OvrinFuzz::Require(expected == value, "digits: their value");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeOnce();
    if (in_size < 1)
        return 0;
    const std::size_t length = in_size - 1;
    // An exact-size block (one byte when empty, so that the pointer is valid); the readers get its length.
    std::unique_ptr<char[]> text(new char[length > 0 ? length : 1]);
    std::memcpy(text.get(), in_data + 1, length);
    const std::uint8_t choice = in_data[0];
    switch (choice % 4)
    {
    case 0:
        FuzzDaySecond(text.get(), length, static_cast<std::int16_t>((choice / 4) % 12 - 1));
        break;
    case 1:
        FuzzYearMonth(text.get(), length);
        break;
    case 2:
        FuzzDigits<9>(text.get(), length);
        break;
    default:
        FuzzDigits<2>(text.get(), length);
        break;
    }
    return 0;
}
