// Fuzz target: the input, in a heap block of exactly its size, as the service's date, timestamp and money text. The
// parsers either give fields of their digit widths or throw their own 22007 errors (told not to throw: the same
// value or the invalid marker); the money normaliser never grows the text, leaves a plain decimal text (or the text
// unchanged when that would not fit) and changes nothing more when run again.
#include "../ExpectedFailures.h"
#include "../FuzzRequire.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/PlatformAbstraction/Platform.h"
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

std::unique_ptr<char[]> ExactCopy(const std::uint8_t* in_data, std::size_t in_size)
{
    std::unique_ptr<char[]> copy(new char[in_size == 0 ? 1 : in_size]);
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
    TDWDate quiet;
    VUDConverterUtilities::ConvertStringToDate(text.get(), in_size, quiet, false);
    if (parsed)
    {
        Require(value.Year >= -32767 && value.Month <= 99 && value.Day <= 99,
                "date fields have their digit widths, the year the structure's range");
        Require(quiet.Year == value.Year && quiet.Month == value.Month && quiet.Day == value.Day, "both forms agree");
    }
    else
    {
        Require(32767 == quiet.Year && 0xFFFF == quiet.Month && 0xFFFF == quiet.Day, "the invalid marker");
    }
}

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
    unsigned long point = in_length;
    for (unsigned long j = i; j < in_length; ++j)
    {
        if ('.' == in_text[j] && point == in_length)
            point = j;
        else if (in_text[j] < '0' || in_text[j] > '9')
            return false;
    }
    return point == in_length || (point + 3 == in_length && point >= i + 1);
}

void Money(const std::uint8_t* in_data, std::size_t in_size)
{
    std::unique_ptr<char[]> text = ExactCopy(in_data, in_size);
    unsigned long length = in_size;
    VUDConverterUtilities::ConvertCurrencyStringToDecimal(text.get(), length);
    Require(length <= in_size, "the text never grows");
    const bool unchanged = length == in_size && 0 == std::memcmp(text.get(), in_data, in_size);
    Require(unchanged || IsPlainDecimal(text.get(), length), "a plain decimal text");
    if (!unchanged)
    {
        std::unique_ptr<char[]> again = ExactCopy(reinterpret_cast<const std::uint8_t*>(text.get()), length);
        unsigned long againLength = length;
        VUDConverterUtilities::ConvertCurrencyStringToDecimal(again.get(), againLength);
        Require(againLength == length && 0 == std::memcmp(again.get(), text.get(), length), "normalising twice");
    }
    std::unique_ptr<char[]> numericText = ExactCopy(in_data, in_size);
    (void)VUDConverterUtilities::ConvertCurrencyStringToNumeric(numericText.get(), in_size, false);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_platform = (Platform::InitializePlatform(false, Platform::ODBC), true);
    (void)s_platform;
    Dates(data, size);
    Timestamps(data, size);
    Money(data, size);
    return 0;
}
