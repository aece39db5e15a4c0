// Date-time, interval and GUID values: the edge lists that the reference vectors do not reach (text errors and
// invalid markers, today's date, the text forms' errors, range checks, the interval text helpers).
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Thrown;

// The text is refused at two levels. A wrong length or separator gives InvalidTimeFormat; text of
// the right shape with a bad digit, an empty fraction or a field out of range gives
// InvalidTimeValue. Lengths from 8 to 18 pass the first level, so "12:34:56." with 9 characters
// gets as far as the second.
TEST(DateTimeValuesTest, TimeText)
{
    struct Case
    {
        std::string text;
        // The fraction is in billionths, so ".1" reads as 100000000: missing digits count as zeros
        // on the right.
        std::string result; // "h m s f" or the error key
    } cases[] = {
        {"12:34:56", "12 34 56 0"},
        {"12:34:56.1", "12 34 56 100000000"},
        {"12:34:56.123456789", "12 34 56 123456789"},
        {"12:34:56.", "InvalidTimeValue"},            // an empty fraction
        {"12:34:56x1", "InvalidTimeValue"},           // no point after the seconds
        {"12:34:56.1234567890", "InvalidTimeFormat"}, // ten fraction digits: length 19
        {"1:02:03", "InvalidTimeFormat"},             // length 7
        {"12-34-56", "InvalidTimeFormat"},
        {"ab:cd:ef", "InvalidTimeValue"},
        {"25:00:00", "InvalidTimeValue"},             // parses, then the constructor's range check
        {"23:59:61.999999999", "23 59 61 999999999"}, // leap seconds are valid
    };
    for (const Case& c : cases)
    {
        std::string result;
        // Both outcomes end in the same string, so a text that should fail but parses shows up as
        // a mismatch between its fields and the expected key.
        try
        {
            const TDWTime time(c.text.data(), c.text.size(), true);
            result = std::to_string(time.Hour) + " " + std::to_string(time.Minute) + " " + std::to_string(time.Second) +
                     " " + std::to_string(time.Fraction);
        }
        catch (const ErrorException& e)
        {
            result = OvrinTest::Text(e.GetLocalizableDiagnostic().GetMessageKey());
            // The error must carry the rejected text unchanged as its first parameter.
            EXPECT_EQ(c.text,
                      OvrinTest::Text(e.GetLocalizableDiagnostic().GetMessageParameters()[0].GetStringForLogging()));
        }
        EXPECT_EQ(c.result, result) << c.text;
    }
    TDWTime marked;
    // Eight characters, the length of "hh:mm:ss", so the content is at fault and not the length.
    // With false as the last argument nothing is raised, and the fields are set to their highest
    // values instead.
    marked.Set("garbage!", 8, false);
    EXPECT_EQ(65535, marked.Hour);
    EXPECT_EQ(4294967295u, marked.Fraction);
    EXPECT_FALSE(marked.IsValid());
    // Second 61 with a full fraction is the highest valid time; 62 is refused.
    EXPECT_TRUE(TDWTime::Validate(23, 59, 61, 999999999));
    EXPECT_FALSE(TDWTime::Validate(23, 59, 62, 0));
}

TEST(DateTimeValuesTest, TimestampTextEdges)
{
    // A time alone takes today's local date (retried across a midnight).
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // The clock is read before the value is built, so a midnight between the two gives
        // different days and is caught below.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const TDWTimestamp value("05:06:07", 8, true);
        // Only the first attempt may be skipped. On the second a difference reaches the checks and
        // fails the test, so a wrong date can't hide behind the retry.
        if (value.Day != local.tm_mday && attempt == 0)
            continue;
        // std::tm counts years from 1900 and months from 0, hence the two additions.
        EXPECT_EQ(local.tm_year + 1900, value.Year);
        EXPECT_EQ(local.tm_mon + 1, value.Month);
        EXPECT_EQ(local.tm_mday, value.Day);
        EXPECT_EQ(5, value.Hour);
        break;
    }
    TDWTimestamp marked("garbage", 7, false);
    // Year is signed, so its marker is the highest value, 32767. All bits set would read as -1,
    // which is a valid year.
    EXPECT_EQ(32767, marked.Year);
    EXPECT_EQ(65535, marked.Month);
    EXPECT_EQ(4294967295u, marked.Fraction);
    EXPECT_FALSE(marked.IsValid());
    // A marked value can be kept and tested with IsValid(), but asking for its text raises an
    // error, so the markers don't end up in output.
    EXPECT_EQ("InvalidOperation", Thrown([&] { marked.ToString(3, false); }).key);

    // The length of 20 includes the minus sign; the same text without it has 19 characters.
    const TDWTimestamp bc("-0044-03-15 12:00:00", 20, true);
    EXPECT_EQ(-44, bc.Year);
    // This form keeps the minus sign and so can be read back. It differs from the text sent to SQL
    // character targets, which ends in " BC".
    EXPECT_EQ("-0044-03-15 12:00:00", bc.ToString(0, false));
    EXPECT_EQ("InvalidTimestampFormat", Thrown([] { TDWTimestamp(nullptr, 0, true); }).key);
    // A null text is reported as an empty parameter.
    EXPECT_EQ("", OvrinTest::Join(Thrown([] { TDWTimestamp(nullptr, 0, true); }).params));
}

// The first argument is the number of fraction digits, the second says whether a zero fraction is
// written. The second has no effect when the fraction isn't zero or when no digits are asked for.
TEST(DateTimeValuesTest, TextForms)
{
    TDWTimestamp timestamp;
    timestamp.Year = 2020;
    timestamp.Month = 1;
    timestamp.Day = 2;
    timestamp.Hour = 3;
    timestamp.Minute = 4;
    timestamp.Second = 5;
    timestamp.Fraction = 7;
    EXPECT_EQ("2020-01-02 03:04:05.000000007", timestamp.ToString(12, false)); // precisions above 9 count as 9
    // The test for zero looks at the stored fraction, not at the digits shown: 7 billionths cut to
    // two digits gives ".00" even with the option off.
    EXPECT_EQ("2020-01-02 03:04:05.00", timestamp.ToString(2, false));         // a non-zero fraction keeps the point
    EXPECT_EQ("2020-01-02 03:04:05", timestamp.ToString(0, true));
    timestamp.Fraction = 0;
    EXPECT_EQ("2020-01-02 03:04:05", timestamp.ToString(6, false));
    EXPECT_EQ("2020-01-02 03:04:05.000000", timestamp.ToString(6, true));
    char buffer[32];
    // Filled with a visible character, so that the string comparison below succeeds only if
    // ToCharArray() writes the terminator itself.
    std::memset(buffer, 'x', sizeof buffer);
    // The return value leaves out the terminator: 19 characters up to the seconds, the point and
    // three digits make 23, and 24 bytes are written.
    EXPECT_EQ(23u, timestamp.ToCharArray(buffer, 3, true));
    EXPECT_STREQ("2020-01-02 03:04:05.000", buffer);

    TDWTime time;
    time.Hour = 10;
    time.Minute = 11;
    time.Second = 12;
    time.Fraction = 500000000;
    EXPECT_EQ("10:11:12", time.ToString(0, true));
    time.Fraction = 987654321;
    EXPECT_EQ("10:11:12.987", time.ToString(3, false)); // cut, not rounded
    time.Fraction = 0;
    EXPECT_EQ("10:11:12", time.ToString(3, false));
    EXPECT_EQ("10:11:12.000", time.ToString(3, true));
    // The two types differ here: a time refuses a precision above 9, while the timestamp above
    // takes 12 as 9.
    EXPECT_EQ("InvalidArgument", Thrown([&] { time.ToString(10, false); }).key);
    // The fields are public and can be set to anything, so the range is tested when the text is
    // asked for.
    time.Hour = 24;
    EXPECT_EQ("InvalidOperation", Thrown([&] { time.ToString(0, false); }).key);

    const TDWDate date{-44, 3, 15};
    EXPECT_EQ("-0044-03-15", date.ToString());
    // Brace initialisation doesn't check the date, so an impossible one can exist until ToString()
    // refuses it.
    const TDWDate invalid{2021, 2, 29};
    EXPECT_EQ("InvalidOperation", Thrown([&] { invalid.ToString(); }).key);
    EXPECT_TRUE(TDWDate::Validate(2400, 2, 29));
    EXPECT_FALSE(TDWDate::Validate(2100, 2, 29));
    EXPECT_TRUE(TDWDate::Validate(-1, 2, 29)); // 1 BC is astronomical year 0, a leap year
    EXPECT_FALSE(TDWDate::Validate(-2, 2, 29));
    EXPECT_FALSE(TDWDate::Validate(0, 1, 1));
}

// The leading field of an interval may have up to nine digits, so 999999999 is its limit. A field
// after it keeps its usual range: months to 11, hours to 23, minutes and seconds to 59.
TEST(DateTimeValuesTest, IntervalRanges)
{
    EXPECT_TRUE(TDWSingleFieldInterval{999999999}.IsValid());
    EXPECT_FALSE(TDWSingleFieldInterval{1000000000}.IsValid());
    EXPECT_TRUE((TDWYearMonthInterval{999999999, 11}.IsValid()));
    EXPECT_FALSE((TDWYearMonthInterval{5, 12}.IsValid()));
    EXPECT_FALSE((TDWDayHourInterval{5, 24}.IsValid()));
    EXPECT_FALSE((TDWDayMinuteInterval{5, 23, 60}.IsValid()));
    EXPECT_FALSE((TDWHourMinuteInterval{1000000000, 0}.IsValid()));
    EXPECT_FALSE((TDWMinuteSecondInterval{0, 60, 0}.IsValid()));
    EXPECT_FALSE((TDWHourSecondInterval{0, 0, 60, 0}.IsValid()));
    TDWDaySecondInterval value{1, 2, 3, 4, 1000000000};
    EXPECT_TRUE(value.IsValid()); // IsValid never tests the fraction
    // The static Validate() does test the fraction, so the same five numbers pass one check and
    // fail the other. Code that needs the fraction checked has to call this one.
    EXPECT_FALSE(TDWDaySecondInterval::Validate(1, 2, 3, 4, 1000000000));
    EXPECT_FALSE(TDWSecondInterval::Validate(5, 1000000000));
    EXPECT_TRUE(TDWSecondInterval::Validate(999999999, 999999999));
    EXPECT_FALSE(TDWHourSecondInterval::Validate(1, 2, 3, 1000000000));
    EXPECT_FALSE(TDWMinuteSecondInterval::Validate(1, 2, 1000000000));

    // A new value is all zero and positive, padding included.
    const TDWDaySecondInterval fresh;
    // The raw bytes are compared, so a constructor that set only the named fields could fail here.
    const unsigned char zeros[sizeof fresh] = {};
    EXPECT_EQ(0, std::memcmp(&fresh, zeros, sizeof fresh));
    TDWDaySecondInterval negative;
    negative.Set("-0 0:0:0.0", false);
    EXPECT_FALSE(negative.IsNegative); // a negative zero becomes zero
    // A null text is a broken precondition and gives a runtime_error, not the keyed error used for
    // bad text.
    EXPECT_EQ("runtime_error", Thrown([] { TDWDaySecondInterval().Set(nullptr, true); }).type);
    TDWDaySecondInterval outOfRange;
    outOfRange.Set("1 2:3:60.0", false); // no range test without the flag
    EXPECT_EQ(60u, outOfRange.Second);
    EXPECT_EQ("InvalidDaySecondIntervalValue", Thrown([] { TDWDaySecondInterval().Set("-1 2:3:60.0", true); }).key);
    // The minus sign is missing from the reported text: it is taken off before the fields are
    // parsed, and the error names what was left.
    EXPECT_EQ("1 2:3:60.0", OvrinTest::Join(Thrown([] { TDWDaySecondInterval().Set("-1 2:3:60.0", true); }).params));
}

// Day-to-second text: the core names the reason without raising; the strict Set raises for every reason, the
// lenient one marks only text that is no interval (all ones) and keeps fields out of range.
TEST(DateTimeValuesTest, DaySecondTextReasons)
{
    const struct
    {
        // The digits after the point are read as a plain number, unlike in a time: "4.5" gives a
        // fraction of 5, not 500000000.
        std::string text;
        TDWIntervalParse reason;
        const char* fields; // "day hour minute second fraction sign" after TryFromString; "" when unspecified
    } cases[] = {
        {"1 2:3:4.5", TDWIntervalParse::PARSED, "1 2 3 4 5 +"},
        {"-12 23:59:59.999999999", TDWIntervalParse::PARSED, "12 23 59 59 999999999 -"},
        {"-0 0:0:0.0", TDWIntervalParse::PARSED, "0 0 0 0 0 +"}, // a zero value is positive
        {"1 24:0:0.0", TDWIntervalParse::FIELD_OUT_OF_RANGE, "1 24 0 0 0 +"},
        {"-1000000000 0:0:0.0", TDWIntervalParse::FIELD_OUT_OF_RANGE, "1000000000 0 0 0 0 -"},
        {"1 2:3", TDWIntervalParse::NOT_AN_INTERVAL, ""},              // a separator missing
        {"1 2:3:4.x", TDWIntervalParse::NOT_AN_INTERVAL, ""},          // a field that is not digits
        {"1 2:3:4.4294967296", TDWIntervalParse::NOT_AN_INTERVAL, ""}, // nor a 32-bit number
        {"1 2::4.5", TDWIntervalParse::NOT_AN_INTERVAL, ""},           // an empty field
        {"-", TDWIntervalParse::NOT_AN_INTERVAL, ""},
        {"", TDWIntervalParse::NOT_AN_INTERVAL, ""},
    };
    // The sign is the last of the six parts and takes two characters with its blank, which the
    // lenient check below relies on to cut it off.
    const auto fields = [](const TDWDaySecondInterval& in_value)
    {
        return std::to_string(in_value.Day) + " " + std::to_string(in_value.Hour) + " " +
               std::to_string(in_value.Minute) + " " + std::to_string(in_value.Second) + " " +
               std::to_string(in_value.Fraction) + (in_value.IsNegative ? " -" : " +");
    };
    for (const auto& c : cases)
    {
        TDWDaySecondInterval parsed;
        EXPECT_EQ(c.reason, parsed.TryFromString(c.text.data(), c.text.size())) << c.text;
        // After NOT_AN_INTERVAL the fields have no defined content, so rows with an empty string
        // skip the comparison.
        if (*c.fields)
        {
            EXPECT_EQ(c.fields, fields(parsed)) << c.text;
        }
        const bool parses = TDWIntervalParse::PARSED == c.reason;
        // The strict Set() gives one key for both failure reasons, so a caller that must tell them
        // apart needs TryFromString(). Thrown() gives an empty key when nothing is raised.
        EXPECT_EQ(parses ? "" : "InvalidDaySecondIntervalValue",
                  Thrown([&] { TDWDaySecondInterval().Set(c.text.data(), c.text.size(), true); }).key)
            << c.text;
        TDWDaySecondInterval lenient;
        lenient.Set(c.text.data(), c.text.size(), false);
        // Text that is no interval gives five markers of 4294967295. An out-of-range field is kept
        // as read: "1 24:0:0.0" must still show hour 24.
        const std::string lenientFields = TDWIntervalParse::NOT_AN_INTERVAL == c.reason
                                              ? "4294967295 4294967295 4294967295 4294967295 4294967295"
                                              : std::string(c.fields).substr(0, std::strlen(c.fields) - 2);
        // The sign is cut from both sides, so this comparison says nothing about IsNegative after
        // a lenient Set().
        EXPECT_EQ(lenientFields, fields(lenient).substr(0, fields(lenient).size() - 2)) << c.text;
    }
}

TEST(DateTimeValuesTest, IntervalTextSizesRejectBadPrecisions)
{
    // "-dd hh:mm:ss.ffffff" has 19 characters, which leaves one for a terminator. With no fraction
    // digits the point goes too, and 20 - 7 = 13.
    EXPECT_EQ(20u, ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_DAY_TO_SECOND>(2, 6));
    EXPECT_EQ(13u, ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_DAY_TO_SECOND>(2, 0));
    EXPECT_EQ(11u, ComputeCIntervalToSqlCharSize<TDW_C_INTERVAL_YEAR>(9, 9)); // the fraction only counts for seconds
    struct Case
    {
        std::int32_t leading;
        std::int16_t fraction;
        // The key, a colon and the parameters joined by "|". An error without parameters therefore
        // ends in the colon.
        const char* error;
    } cases[] = {
        {10, 0, "MaxPrecisionExceeded:10|9"},
        {-1, 0, "PrecLessThanZero:"},
        {INT32_MAX, 6, "MaxPrecisionExceeded:2147483647|9"}, // once an overflow of the 32-bit sum
        {2, 10, "MaxPrecisionExceeded:10|9"},
        {2, -1, "PrecLessThanZero:"},
    };
    for (const Case& c : cases)
    {
        // This form takes the interval type as an argument instead of a template parameter. A
        // seconds interval is used because its fraction precision counts; for a year it is
        // ignored.
        const OvrinTest::ThrownError error =
            Thrown([&] { ComputeCIntervalToSqlCharSize(TDW_C_INTERVAL_SECOND, c.leading, c.fraction); });
        EXPECT_EQ(c.error, error.key + ":" + OvrinTest::Join(error.params)) << c.leading << "/" << c.fraction;
    }
}

TEST(DateTimeValuesTest, IntervalTextHelpers)
{
    // Exactly enough for a sign, three digits and a terminator, so the cases below can go one past
    // each limit.
    char buffer[5];
    EXPECT_STREQ("007", GetLeadingIntervalField(7, false, 3, buffer, 5, true));
    EXPECT_STREQ("7", GetLeadingIntervalField(7, false, 3, buffer, 5, false));
    char* negative = GetLeadingIntervalField(7, true, 3, buffer, 5, true);
    // Callers must use the returned pointer. Only for this value, which fills the buffer, does the
    // test require it to be the start of the buffer.
    EXPECT_EQ(buffer, negative);
    EXPECT_STREQ("-007", negative);
    EXPECT_STREQ("-7", GetLeadingIntervalField(7, true, 3, buffer, 5, false));
    EXPECT_STREQ("0", GetLeadingIntervalField(0, false, 0, buffer, 5, true));
    // Room for a sign is required even though 7 is positive: one for the sign, four digits and a
    // terminator make 6, and the buffer has 5.
    EXPECT_EQ("runtime_error", Thrown([&] { GetLeadingIntervalField(7, false, 4, buffer, 5, true); }).type);
    // A precision of 1 passes the size check, but the six digits of the number itself don't fit,
    // so the failure comes from writing it.
    EXPECT_EQ("NumToStrConvFailed", Thrown([&] { GetLeadingIntervalField(123456, false, 1, buffer, 5, false); }).key);
    // "1234" and its terminator fill all five bytes, and no place is left for the minus sign.
    EXPECT_EQ("runtime_error", Thrown([&] { GetLeadingIntervalField(1234, true, 1, buffer, 5, false); }).type);

    struct Case
    {
        std::string text;
        std::string rest;
        bool positive;
    } cases[] = {{"   -12", "12", false}, {"+", "", true},   {"", "", true},
                 {"   ", "", true},       {" 5", "5", true}, {"+-3", "-3", true}};
    for (const Case& c : cases)
    {
        const char* text = c.text.data();
        std::size_t length = c.text.size();
        // Text and length are changed in place to what follows the blanks and the sign. Just one
        // sign is taken, so "+-3" leaves "-3" for the number parser to judge. Empty or blank text
        // counts as positive.
        EXPECT_EQ(c.positive, LTrimAndGetSign(text, length)) << c.text;
        EXPECT_EQ(c.rest, std::string(text, length)) << c.text;
    }

    // The start value of 9 shows that targets without a slice are set to 0 and not left alone.
    std::uint32_t a = 9, b = 9, c = 9, d = 9, e = 9;
    std::uint32_t* targets[5] = {&a, &b, &c, &d, &e};
    // The offsets of the two separators in "1:22:+3". They cut it into the ranges 0 to 1, 2 to 4
    // and 5 to 7: "1", "22" and "+3", so a plus sign is accepted in a slice.
    const std::size_t positions[] = {1, 4};
    ConvertSlices("1:22:+3", 7, positions, 2, targets);
    EXPECT_EQ("1 22 3 0 0", std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                                std::to_string(d) + " " + std::to_string(e));
    // With the same offsets the second slice is ":3", which is no number.
    EXPECT_EQ("StrToNumConvFailed", Thrown([&] { ConvertSlices("1::3", 4, positions, 2, targets); }).key);
    // With no separators the complete text is one slice. 4294967296 is one more than 32 bits can
    // hold, and overflow has a key of its own.
    EXPECT_EQ("StrToNumConvFailedOverflow",
              Thrown([&] { ConvertSlices("4294967296", 10, positions, 0, targets); }).key);
    EXPECT_EQ("runtime_error", Thrown([&] { ConvertSlices(nullptr, 0, positions, 0, targets); }).type);
}

TEST(DateTimeValuesTest, GuidEdges)
{
    const char* text = "01234567-89AB-CDEF-0123-456789ABCDEF";
    const TDWGuid guid(text, true);
    EXPECT_EQ(0x01234567u, guid.Data1);
    // Data1 is stored as a number, so on a little-endian machine its lowest byte comes first:
    // 0x67, not the 0x01 that starts the text.
    EXPECT_EQ(0x67, reinterpret_cast<const unsigned char*>(&guid)[0]); // the first byte in memory
    EXPECT_EQ(0x89AB, guid.Data2);
    EXPECT_EQ(0xCDEF, guid.Data3);
    // Data4 is an array of bytes and keeps the order of the text, running across the last dash.
    const unsigned char data4[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(0, std::memcmp(data4, guid.Data4, 8));
    char printed[40];
    std::memset(printed, 'x', sizeof printed);
    guid.ToCharArray(printed, false);
    EXPECT_EQ('x', printed[36]); // 36 bytes without the terminator
    guid.ToCharArray(printed, true);
    EXPECT_STREQ(text, printed);

    EXPECT_TRUE(TDWGuid("01234567-89ab-cdef-0123-456789abcdef", true) == guid);
    // Blanks around the braces are ignored, and the braces themselves are optional.
    EXPECT_TRUE(TDWGuid(" {01234567-89AB-CDEF-0123-456789ABCDEF}  ", true) == guid);
    TDWGuid failed;
    EXPECT_FALSE(failed.Set("{ 01234567-89AB-CDEF-0123-456789ABCDEF}", 39, false));   // a blank inside the braces
    // A default GUID isn't valid either, so equality here means that both the bytes and the Valid
    // flag match.
    EXPECT_TRUE(TDWGuid() == TDWGuid("zzzzzzzz-89AB-CDEF-0123-456789ABCDEF", false)); // nothing decoded, not valid
    TDWGuid copy;
    // Assignment has to carry the Valid flag along with the bytes, or the comparison below would
    // fail.
    copy = guid;
    EXPECT_TRUE(copy == guid);
    copy.Valid = false;
    EXPECT_FALSE(copy == guid); // the same bytes, different Valid

    EXPECT_EQ("", OvrinTest::Join(Thrown([] { TDWGuid(nullptr, true); }).params));
    // Text of blanks alone is reported as it was given, while in the next case the blanks around
    // "{abc}" are removed and its braces kept.
    EXPECT_EQ("   ", OvrinTest::Join(Thrown([] { TDWGuid("   ", true); }).params));
    EXPECT_EQ("{abc}", OvrinTest::Join(Thrown([] { TDWGuid("  {abc} ", true); }).params));
    // 22018 is the SQLSTATE for a character value that can't be cast to the type asked for.
    EXPECT_EQ("22018", Thrown([] { TDWGuid("  {abc} ", true); }).sqlState);
}
} // namespace
