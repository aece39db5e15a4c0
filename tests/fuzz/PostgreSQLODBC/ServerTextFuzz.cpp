// Fuzz target: the input, in a heap block of exactly its size, as the service's date, timestamp, money and interval
// text. The parsers either give fields of their digit widths or throw their own 22007 errors (told not to throw: the
// same value or the invalid marker); the money normaliser never grows the text, leaves a plain decimal text (or the
// text unchanged when that would not fit) and changes nothing more when run again; an interval text read gives the
// same value again, and that value goes into every C interval structure with its later fields in their ranges.
#include "../ExpectedFailures.h"
#include "../FuzzRequire.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerInterval.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace
{
using OvrinFuzz::Require;

// Each check works on its own block that ends where the input ends, with no terminating zero after
// it, so a parser that reads past the given size leaves the allocation, where a memory checker can
// catch it. An empty input still gets one byte, left uninitialised.
std::unique_ptr<char[]> ExactCopy(const std::uint8_t* in_data, std::size_t in_size)
{
    std::unique_ptr<char[]> copy(new char[in_size == 0 ? 1 : in_size]);
    // memcpy must not be given a null source even for zero bytes, and an empty input may come with
    // one.
    if (in_size > 0)
        std::memcpy(copy.get(), in_data, in_size);
    return copy;
}

/// The date's errors, a year beyond the structure's (22008) among them.
bool IsDateError(const std::exception& in_error)
{
    return OvrinFuzz::IsError<SupportException>(in_error, "InvalidDateFormat") ||
           OvrinFuzz::IsError<SupportException>(in_error, "InvalidDateValue") ||
           OvrinFuzz::IsError<SupportException>(in_error, "DatetimeFieldOverflow");
}

bool IsTimestampError(const std::exception& in_error)
{
    return OvrinFuzz::IsError<SupportException>(in_error, "InvalidTimestampFormat") ||
           OvrinFuzz::IsError<SupportException>(in_error, "InvalidTimestampValue") ||
           OvrinFuzz::IsError<SupportException>(in_error, "DatetimeFieldOverflow");
}

// Parses one block twice, first with throwing on and then with it off, and uses the first outcome
// to decide what the second must give.
void Dates(const std::uint8_t* in_data, std::size_t in_size)
{
    std::unique_ptr<char[]> text = ExactCopy(in_data, in_size);
    TDWDate value;
    bool parsed = true;
    try
    {
        VUDConverterUtilities::ConvertStringToDate(text.get(), in_size, value, true);
    }
    catch (const std::exception& e)
    {
        Require(IsDateError(e), "a date fails only with its own errors");
        parsed = false;
    }
    // This call stands outside the try block, so an exception from the form told not to throw
    // leaves the target and ends the run.
    TDWDate quiet;
    VUDConverterUtilities::ConvertStringToDate(text.get(), in_size, quiet, false);
    if (parsed)
    {
        // The check covers digit widths, not the calendar: a month of 13 would pass here, while
        // the marker's 0xFFFF would not, so a parsed date cannot be mistaken for the invalid
        // marker.
        Require(value.Year >= -32767 && value.Month <= 99 && value.Day <= 99,
                "date fields have their digit widths, the year the structure's range");
        Require(quiet.Year == value.Year && quiet.Month == value.Month && quiet.Day == value.Day, "both forms agree");
    }
    else
    {
        Require(32767 == quiet.Year && 0xFFFF == quiet.Month && 0xFFFF == quiet.Day, "the invalid marker");
    }
}

// Follows the same two passes as Dates, with the time fields and the fraction added.
void Timestamps(const std::uint8_t* in_data, std::size_t in_size)
{
    std::unique_ptr<char[]> text = ExactCopy(in_data, in_size);
    TDWTimestamp value;
    bool parsed = true;
    try
    {
        VUDConverterUtilities::ConvertStringToTimestamp(text.get(), in_size, value, true);
    }
    catch (const std::exception& e)
    {
        Require(IsTimestampError(e), "a timestamp fails only with its own errors");
        parsed = false;
    }
    TDWTimestamp quiet;
    VUDConverterUtilities::ConvertStringToTimestamp(text.get(), in_size, quiet, false);
    if (parsed)
    {
        Require(value.Year >= -32767 && value.Month <= 99 && value.Day <= 99 && value.Hour <= 99 &&
                    value.Minute <= 99 && value.Second <= 99 && value.Fraction < 1000000000,
                "timestamp fields have their digit widths, the year the structure's range");
        // Compares the structures as bytes, so a field added to TDWTimestamp later is covered
        // without a change here.
        Require(0 == std::memcmp(&quiet, &value, sizeof(value)), "both forms agree");
    }
    else
    {
        Require(32767 == quiet.Year && 0xFFFF == quiet.Second && 0xFFFFFFFF == quiet.Fraction, "the invalid marker");
    }
}

/// "-"? digits ("." two digits)?
bool IsPlainDecimal(const char* in_text, unsigned long in_length)
{
    unsigned long i = (in_length > 0 && '-' == in_text[0]) ? 1 : 0;
    // The text's length stands for "no point seen". A second point fails the first test below and
    // is refused as a character that is no digit.
    unsigned long point = in_length;
    for (unsigned long j = i; j < in_length; ++j)
    {
        if ('.' == in_text[j] && point == in_length)
            point = j;
        else if (in_text[j] < '0' || in_text[j] > '9')
            return false;
    }
    // For "-12.34" i is 1, point is 3 and the length is 6, so both conditions hold. "1.5" fails
    // because only one digit follows the point, and ".50" because none stands before it.
    return point == in_length || (point + 3 == in_length && point >= i + 1);
}

// The normaliser rewrites the block in place and passes the new length back through its argument,
// so in_data serves as the untouched original to compare with.
void Money(const std::uint8_t* in_data, std::size_t in_size)
{
    std::unique_ptr<char[]> text = ExactCopy(in_data, in_size);
    unsigned long length = in_size;
    VUDConverterUtilities::ConvertCurrencyStringToDecimal(text.get(), length);
    Require(length <= in_size, "the text never grows");
    const bool unchanged = length == in_size && 0 == std::memcmp(text.get(), in_data, in_size);
    Require(unchanged || IsPlainDecimal(text.get(), length), "a plain decimal text");
    // An unchanged text would only repeat the call just made, so the second run is kept for
    // rewritten ones.
    if (!unchanged)
    {
        // The copy is cut to the new length, so the second run cannot reach bytes of the longer
        // text still lying behind it.
        std::unique_ptr<char[]> again = ExactCopy(reinterpret_cast<const std::uint8_t*>(text.get()), length);
        unsigned long againLength = length;
        VUDConverterUtilities::ConvertCurrencyStringToDecimal(again.get(), againLength);
        Require(againLength == length && 0 == std::memcmp(again.get(), text.get(), length), "normalising twice");
    }
    // The numeric conversion needs the original input again, since text may have been rewritten
    // above. Its result is dropped: the call only has to return without an exception.
    std::unique_ptr<char[]> numericText = ExactCopy(in_data, in_size);
    (void)VUDConverterUtilities::ConvertCurrencyStringToNumeric(numericText.get(), in_size, false);
}
/// The input as an interval text; a value read goes into every kind at the largest leading precision and at a fraction
/// precision of 0 to 9 chosen by the input's size.
void Intervals(const std::uint8_t* in_data, std::size_t in_size)
{
    std::unique_ptr<char[]> text = ExactCopy(in_data, in_size);
    VUDIntervalValue value;
    if (!ReadServerInterval(text.get(), in_size, value))
        return;
    VUDIntervalValue again;
    Require(ReadServerInterval(text.get(), in_size, again) && again.months == value.months &&
                again.days == value.days && again.microseconds == value.microseconds,
            "a text reads as the same value twice");
    // An input of 13 bytes gives precision 3, so inputs of different lengths reach every precision
    // without using up a byte of the text.
    const std::int16_t fraction = static_cast<std::int16_t>(in_size % 10);
    for (const IntervalKindTraits& kind : INTERVAL_KINDS)
    {
        SQL_INTERVAL_STRUCT interval;
        // A value too large for nine leading digits in this kind leaves nothing to check, but it
        // may still fit the kinds that follow.
        if (VUDIntervalFit::LEADING_OVERFLOW == MakeCInterval(kind, value, 9, fraction, interval))
            continue;
        Require(interval.interval_type == static_cast<SQLINTERVAL>(kind.sqlIsCode), "the kind's code");
        if (SQL_IS_YEAR_TO_MONTH == kind.sqlIsCode)
            Require(interval.intval.year_month.month < 12, "a month below 12 after the year");
        // The reference is bound for every kind, but its fields are read only under the conditions
        // below, which pick the kinds that carry them.
        const SQL_DAY_SECOND_STRUCT& f = interval.intval.day_second;
        if (kind.sqlIsCode >= SQL_IS_DAY_TO_HOUR && kind.sqlIsCode <= SQL_IS_DAY_TO_SECOND)
            Require(f.hour < 24, "an hour below 24 after the day");
        // A minute is bounded only where an hour stands before it. As the leading field it may be
        // larger, since 90 minutes is a valid minute interval.
        if (SQL_IS_DAY_TO_MINUTE == kind.sqlIsCode || SQL_IS_DAY_TO_SECOND == kind.sqlIsCode ||
            SQL_IS_HOUR_TO_MINUTE == kind.sqlIsCode || SQL_IS_HOUR_TO_SECOND == kind.sqlIsCode)
            Require(f.minute < 60, "a minute below 60 after the hour");
        if (SQL_IS_DAY_TO_SECOND == kind.sqlIsCode || SQL_IS_HOUR_TO_SECOND == kind.sqlIsCode ||
            SQL_IS_MINUTE_TO_SECOND == kind.sqlIsCode)
            Require(f.second < 60, "a second below 60 after the minute");
        if (kind.hasSeconds)
        {
            // The limit is ten to the power of the precision: at 3 it is 1000, so 999 is the
            // largest fraction, and at 0 it is 1, so the fraction must be 0.
            std::uint64_t limit = 1;
            for (int i = 0; i < fraction; ++i)
                limit *= 10;
            Require(f.fraction < limit, "a fraction of the precision's digits");
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initialiser runs the platform setup once per process, before the first parser
    // call, and the comma expression gives it a value to store.
    static const bool s_platform = (Platform::InitializePlatform(false, Platform::ODBC), true);
    (void)s_platform;
    Dates(data, size);
    Timestamps(data, size);
    Money(data, size);
    Intervals(data, size);
    return 0;
}
