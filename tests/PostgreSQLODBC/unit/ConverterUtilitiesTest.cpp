// The service's date, time, timestamp, money and long numeric texts: fixed-position parsing, the error and parameter
// each malformed text gets, the invalid marker when told not to throw, zone offsets with minutes, the money normaliser
// rewriting in place without ever writing past the text (every text is parsed from an exact-size heap copy), and the
// numeric texts too long for the exact value as the C NUMERIC structure reads them.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDLongNumericText.h"

#include "Support/ErrorException.h"
#include "Support/PlatformFixture.h"
#include "Support/ovrin_wstring.h"
#include "TextBackedFixture.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace converter_utilities_test
{
using ServerTextParsing = OvrinTest::WithPlatform;

using text_backed_test::TextBackedFixture;

/// "key parameter" of the ErrorException the call throws, or "" when it returns.
template <typename Call> std::string ErrorOf(Call&& in_call)
{
    try
    {
        in_call();
    }
    catch (const ErrorException& e)
    {
        ovrin_wstring key;
        e.GetMessageKeyOrText(key);
        std::string text = key.GetAsUTF8();
        for (const ovrin_wstring& parameter : e.GetMessageParams())
            text += " [" + parameter.GetAsUTF8() + "]";
        return text;
    }
    return "";
}

std::string DateText(const TDWDate& in_value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%d %u %u", in_value.Year, in_value.Month, in_value.Day);
    return text;
}

std::string TimestampText(const TDWTimestamp& in_value)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%d %u %u %u:%u:%u %u", in_value.Year, in_value.Month, in_value.Day,
                  in_value.Hour, in_value.Minute, in_value.Second, in_value.Fraction);
    return text;
}

struct TextCase
{
    const char* Text;
    const char* Expected; // the fields, or the error key and its parameter
};

/// Parses each case with the throw flag, then without it: a failing text must then leave the invalid marker.
TEST_F(ServerTextParsing, Dates)
{
    const TextCase cases[] = {
        {"2024-02-29", "2024 2 29"},                       // the plain form
        {"2024-02-29 13:45:07", "2024 2 29"},              // a time after the date is ignored
        {"0044-03-15 BC", "-44 3 15"},                     // BC negates the year
        {"0001-01-01 BC", "-1 1 1"},                       // 1 BC is year -1
        {"2024-02-29BC", "-2024 2 29"},                    // only the last two characters are looked at
        {"2020-13-45", "2020 13 45"},                      // month and day are not range-checked
        {"0000-00-00", "0 0 0"},                           // nor the year
        {"2024-2-29", "InvalidDateFormat [2024-2-29]"},    // shorter than 10
        {"2024-2-29 ", "InvalidDateFormat [2024-2-29 ]"},  // position 7 is no '-'
        {"2024/02/29", "InvalidDateFormat [2024/02/29]"},  // position 4 is no '-'
        {"infinity", "InvalidDateFormat [infinity]"},      // the word is the result set's business
        {"", "InvalidDateFormat []"},                      // empty
        {"-2024-01-01", "InvalidDateValue [-2024-01-01]"}, // a minus year: value error
        {"2024-0a-29", "InvalidDateValue [2024-0a-29]"},   // a non-digit month
        {"202x-02-29", "InvalidDateValue [202x-02-29]"},   // a non-digit year
        {"2024-02-2 ", "InvalidDateValue [2024-02-2 ]"},   // a blank in the day
        {"+024-02-29", "InvalidDateValue [+024-02-29]"},   // a sign is no digit
        {"\xd9\xa1\xd9\xa2-02-29", "InvalidDateValue [\xd9\xa1\xd9\xa2-02-29]"}, // other scripts' digits are not
        // Years after 9999 are written in full, the other fields moved on: values up to what the structure holds.
        {"10000-01-01", "10000 1 1"},
        {"12345-06-07 BC", "-12345 6 7"},
        {"32767-12-31", "32767 12 31"},                             // the largest year of SQL_DATE_STRUCT
        {"32768-01-01", "DatetimeFieldOverflow [32768-01-01]"},     // 22008: the year does not fit
        {"5874897-12-31", "DatetimeFieldOverflow [5874897-12-31]"}, // the server's last date
        {"99999999999999999999-01-01", "DatetimeFieldOverflow [99999999999999999999-01-01]"}, // no wrap-around
        {"10000-1-01", "InvalidDateFormat [10000-1-01]"}, // the month's '-' three places on
        {"10000-0a-01", "InvalidDateValue [10000-0a-01]"},
        {"20240229", "InvalidDateFormat [20240229]"}, // digits alone
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.Text);
        const std::string text(c.Text);
        std::unique_ptr<char[]> copy = TextBackedFixture::ExactCopy(text);
        TDWDate value;
        std::string outcome =
            ErrorOf([&] { VUDConverterUtilities::ConvertStringToDate(copy.get(), text.size(), value, true); });
        if (outcome.empty())
            outcome = DateText(value);
        EXPECT_EQ(c.Expected, outcome);

        TDWDate quiet;
        VUDConverterUtilities::ConvertStringToDate(copy.get(), text.size(), quiet, false);
        if (std::isalpha(static_cast<unsigned char>(outcome[0])))
            EXPECT_EQ("32767 65535 65535", DateText(quiet));
        else
            EXPECT_EQ(outcome, DateText(quiet));
    }
}

TEST_F(ServerTextParsing, NullDateText)
{
    TDWDate value;
    EXPECT_EQ("InvalidDateFormat []",
              ErrorOf([&] { VUDConverterUtilities::ConvertStringToDate(nullptr, 10, value, true); }));
    VUDConverterUtilities::ConvertStringToDate(nullptr, 10, value, false);
    EXPECT_EQ(32767, value.Year);
}

TEST_F(ServerTextParsing, Timestamps)
{
    const TextCase cases[] = {
        {"2024-02-29 13:45:07", "2024 2 29 13:45:7 0"},                   // no fraction
        {"2024-02-29 13:45:07.5", "2024 2 29 13:45:7 500000000"},         // one digit scaled to nanoseconds
        {"2024-02-29 13:45:07.123456", "2024 2 29 13:45:7 123456000"},    // microseconds, the service's precision
        {"2024-02-29 13:45:07.123456789", "2024 2 29 13:45:7 123456789"}, // nine digits, length 29
        {"2024-02-29 13:45:07.000000", "2024 2 29 13:45:7 0"},            // zero fraction
        {"2024-02-29 ", "2024 2 29 0:0:0 0"},                             // the date and one blank: midnight
        {"0044-03-15 10:00:00 BC", "-44 3 15 10:0:0 0"},                  // BC
        {"2024-02-29 13:45:07.123456+00", "2024 2 29 13:45:7 123456000"}, // a zone in hours is dropped
        {"2024-02-29 13:45:07-08", "2024 2 29 13:45:7 0"},                // either sign, the time not adjusted
        {"2024-02-29 13:45:07+05:30", "2024 2 29 13:45:7 0"},             // a zone with minutes is dropped too
        {"2024-02-29 13:45:07.25-03:30", "2024 2 29 13:45:7 250000000"},  // minutes after a fraction
        {"1850-01-01 00:00:00+00:53:28", "1850 1 1 0:0:0 0"},             // local mean time offsets have seconds
        {"0044-03-15 10:00:00+05:30 BC", "-44 3 15 10:0:0 0"},            // BC after a zone with minutes
        {"0044-03-15 10:00:00.5-01 BC", "-44 3 15 10:0:0 500000000"},     // BC after a zone in hours
        {"2024-02-29 25:61:99", "2024 2 29 25:61:99 0"},                  // fields are not range-checked
        {"2024-02-29", "InvalidTimestampFormat [2024-02]"},               // a date alone ("-29" taken for a zone)
        {"2024-02-29+01", "InvalidTimestampFormat []"},                   // a date and a zone: empty parameter
        {"2024-02", "InvalidTimestampFormat [2024]"},                     // "-02" taken for a zone: 4 characters left
        {"abc", "InvalidTimestampFormat [abc]"},                          // shorter than 7
        {"", "InvalidTimestampFormat []"},                                // empty
        {"2024/02/29 13:45:07", "InvalidTimestampFormat [2024/02/29 13:45:07]"}, // position 4
        {"2024-02/29 13:45:07", "InvalidTimestampFormat [2024-02/29 13:45:07]"}, // position 7
        {"2024-02-29T13:45:07", "InvalidTimestampFormat [T13:45:07]"},           // position 10 is no blank
        {"2024-02-29 13:45", "InvalidTimestampFormat [13:45]"},                  // shorter than 19
        {"2024-02-29 13-45-07", "InvalidTimestampFormat [13-45]"},               // no colons ("-07" taken for a zone)
        {"2024-02-29 13.45.07", "InvalidTimestampFormat [13.45.07]"},            // no colons
        {"2024-02-29 13:45:07.1234567890", "InvalidTimestampFormat [13:45:07.1234567890]"}, // ten digits: length 30
        {"2024-0x-29 13:45:07", "InvalidTimestampValue [2024-0x-29 13:45:07]"},             // a non-digit date field
        {"2024-02-29 1a:45:07", "InvalidTimestampValue [1a:45:07]"},                        // a non-digit hour
        {"2024-02-29 13:45:07.", "InvalidTimestampValue [13:45:07.]"},                      // a point without digits
        {"2024-02-29 13:45:07x5", "InvalidTimestampValue [13:45:07x5]"},       // no point before the fraction
        {"2024-02-29 13:45:07.1a", "InvalidTimestampValue [13:45:07.1a]"},     // a non-digit in the fraction
        {"2024-02-29 13:45:07+05:3", "InvalidTimestampValue [13:45:07+05:3]"}, // no zone shape: '+' at 19
        {"2024-02-29 13:45:07+0530", "InvalidTimestampValue [13:45:07+0530]"}, // nor this one
        // Years after 9999: every position after the year moves on.
        {"10000-01-01 12:00:00", "10000 1 1 12:0:0 0"},
        {"12345-01-01 00:00:00+00", "12345 1 1 0:0:0 0"},
        {"10000-01-01 12:00:00.123456789", "10000 1 1 12:0:0 123456789"}, // nine fraction digits, 30 bytes
        {"10000-01-01 ", "10000 1 1 0:0:0 0"},
        {"32767-12-31 23:59:59.999999+05:30", "32767 12 31 23:59:59 999999000"},
        {"32768-01-01 00:00:00", "DatetimeFieldOverflow [32768-01-01 00:00:00]"},                 // 22008
        {"294276-12-31 23:59:59.999999", "DatetimeFieldOverflow [294276-12-31 23:59:59.999999]"}, // the last one
        {"10000-01-01T12:00:00", "InvalidTimestampFormat [T12:00:00]"},
        {"10000-01-01 1a:00:00", "InvalidTimestampValue [1a:00:00]"},
        {"10000-01-01 12:00:00.1234567890", "InvalidTimestampFormat [12:00:00.1234567890]"},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.Text);
        const std::string text(c.Text);
        std::unique_ptr<char[]> copy = TextBackedFixture::ExactCopy(text);
        TDWTimestamp value;
        std::string outcome =
            ErrorOf([&] { VUDConverterUtilities::ConvertStringToTimestamp(copy.get(), text.size(), value, true); });
        if (outcome.empty())
            outcome = TimestampText(value);
        EXPECT_EQ(c.Expected, outcome);

        TDWTimestamp quiet;
        VUDConverterUtilities::ConvertStringToTimestamp(copy.get(), text.size(), quiet, false);
        if (std::isalpha(static_cast<unsigned char>(outcome[0])))
            EXPECT_EQ("32767 65535 65535 65535:65535:65535 4294967295", TimestampText(quiet));
        else
            EXPECT_EQ(outcome, TimestampText(quiet));
    }
}

// A session in a time zone with a minutes offset gets such texts for every timestamptz value.
TEST_F(ServerTextParsing, TimestampWithAMinutesZoneIsNoError)
{
    const std::string text = "2024-02-29 13:45:07.654321+05:30";
    std::unique_ptr<char[]> copy = TextBackedFixture::ExactCopy(text);
    TDWTimestamp value;
    EXPECT_NO_THROW(VUDConverterUtilities::ConvertStringToTimestamp(copy.get(), text.size(), value, true));
    EXPECT_EQ("2024 2 29 13:45:7 654321000", TimestampText(value));
}

// A time's text and a timetz's: the fraction before a zone offset is the time's own, so that C TIME drops it with
// 01S07 for both (before: a timetz's fraction was read as 0).
TEST_F(ServerTextParsing, TimesWithAndWithoutAZone)
{
    const TextCase cases[] = {
        {"12:34:56", "12:34:56 0"},
        {"12:34:56.789", "12:34:56 789000000"},
        {"12:34:56.789+05:30", "12:34:56 789000000"}, // timetz: the offset dropped, the time not adjusted
        {"12:34:56.5-08", "12:34:56 500000000"},
        {"23:59:59.999999-15:59:59", "23:59:59 999999000"},
        {"12:34:56+05", "12:34:56 0"},
        {"12:34:56x", "12:34:56 0"}, // no time as a whole: its first eight bytes
    };
    for (const TextCase& c : cases)
    {
        const std::string text = c.Text;
        std::unique_ptr<char[]> copy = TextBackedFixture::ExactCopy(text);
        TDWTime value;
        VUDConverterUtilities::ConvertStringToTime(copy.get(), static_cast<unsigned long>(text.size()), value, true);
        char shown[64];
        std::snprintf(shown, sizeof(shown), "%02u:%02u:%02u %u", value.Hour, value.Minute, value.Second,
                      value.Fraction);
        EXPECT_EQ(c.Expected, std::string(shown)) << c.Text;
    }
}

// Numeric texts with more significant digits than the exact value holds, into the C NUMERIC structure (38 digits):
// 22003 for more integral digits, else a shorter text that gives every scale from 0 to 38 the same digits and 01S07.
TEST_F(ServerTextParsing, LongNumericTextsForTheNumericStructure)
{
    const std::string ones = std::string(140, '1');
    const struct
    {
        std::string text;
        const char* fit;
        std::string reduced;
    } cases[] = {
        {std::string(134, '9'), "parses", ""},                      // the exact value holds 134 digits
        {std::string(134, '9') + "000", "parses", ""},              // an integer's trailing zeros do not count
        {"0." + std::string(300, '0') + "5", "parses", ""},         // nor the zeros before the first digit
        {std::string(135, '9'), "too large", ""},                   // 135 integral digits
        {"-" + std::string(39, '1') + "." + ones, "too large", ""}, // 39 integral digits, either sign
        {"0." + ones, "reduced", "0." + std::string(100, '1') + "1"},
        {"-12." + std::string(200, '5'), "reduced", "-12." + std::string(98, '5') + "1"},
        {"7." + std::string(200, '0'), "reduced", "7." + std::string(99, '0')}, // nothing but zeros dropped: no mark
        {std::string(38, '8') + "." + ones, "reduced", std::string(38, '8') + "." + std::string(62, '1') + "1"},
        {"NaN", "parses", ""},
        {"1e500" + std::string(200, '0'), "parses", ""}, // no plain decimal text: the standard reading answers it
    };
    for (const auto& c : cases)
    {
        std::string reduced;
        const VUDNumericStructFit fit = VUDLongNumericText::ForNumericStruct(c.text.data(), c.text.size(), reduced);
        const char* shown = VUDNumericStructFit::PARSES == fit      ? "parses"
                            : VUDNumericStructFit::TOO_LARGE == fit ? "too large"
                                                                    : "reduced";
        EXPECT_STREQ(c.fit, shown) << c.text;
        EXPECT_EQ(c.reduced, VUDNumericStructFit::REDUCED == fit ? reduced : "") << c.text;
    }
}

// The same texts for the other C types: the exact ones (integers, BIT, intervals) from a shorter text whose answer is
// the whole text's (a text of more integral digits than any of them holds: its sign and a one of 40 digits), FLOAT and
// DOUBLE as the nearest value of the whole text.
TEST_F(ServerTextParsing, LongNumericTextsForTheOtherTargets)
{
    const std::string ones = std::string(140, '1');
    const std::string beyond = "1" + std::string(39, '0');
    const struct
    {
        std::string text;
        bool isLong;
        std::string reduced;  // for the exact targets
        double nearestDouble; // 0 with out of range
        bool doubleInRange;
        float nearestFloat;
        bool floatInRange;
    } cases[] = {
        {std::string(134, '9'), false, "", 0, true, 0, true}, // the exact value holds it: the standard reading
        {std::string(135, '9'), true, beyond, 1e135, true, 0, false},
        {"-" + std::string(135, '9'), true, "-" + beyond, -1e135, true, 0, false},
        {"-" + std::string(39, '1') + "." + ones, true, "-" + beyond, -1.1111111111111111e38, true, -1.11111111e38f,
         true},
        {"0." + ones, true, "0." + std::string(100, '1') + "1", 0.1111111111111111, true, 0.111111112f, true},
        {"7." + std::string(200, '0'), true, "7." + std::string(99, '0'), 7.0, true, 7.0f, true},
        {std::string(309, '9') + "." + ones, true, beyond, 0, false, 0, false}, // beyond the largest double
        {"0." + std::string(320, '0') + ones, true, "0." + std::string(100, '0') + "1", 1.1111111111111e-321, true,
         0.0f, true},                                                   // a subnormal double, a zero float
        {"1e500" + std::string(200, '0'), false, "", 0, true, 0, true}, // no plain decimal text
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.isLong, VUDLongNumericText::IsLong(c.text.data(), c.text.size())) << c.text;
        std::string reduced = "untouched";
        EXPECT_EQ(c.isLong, VUDLongNumericText::ForExactTargets(c.text.data(), c.text.size(), reduced)) << c.text;
        EXPECT_EQ(c.isLong ? c.reduced : "untouched", reduced) << c.text;
        if (!c.isLong)
            continue;
        double asDouble = -1;
        EXPECT_EQ(c.doubleInRange, VUDLongNumericText::NearestFloating(c.text.data(), c.text.size(), asDouble))
            << c.text;
        EXPECT_EQ(c.nearestDouble, asDouble) << c.text;
        float asFloat = -1;
        EXPECT_EQ(c.floatInRange, VUDLongNumericText::NearestFloating(c.text.data(), c.text.size(), asFloat)) << c.text;
        EXPECT_EQ(c.nearestFloat, asFloat) << c.text;
    }
}

TEST_F(ServerTextParsing, NullTimestampText)
{
    TDWTimestamp value;
    EXPECT_EQ("InvalidTimestampFormat []",
              ErrorOf([&] { VUDConverterUtilities::ConvertStringToTimestamp(nullptr, 19, value, true); }));
}

// Each money text is normalised in an exact-size heap block: a write past the old length is caught there.
TEST_F(ServerTextParsing, MoneyToDecimal)
{
    const TextCase cases[] = {
        {"$1,234.56", "1234.56"},    // symbol and group separator go
        {"-$1,234.56", "-1234.56"},  // a minus
        {"($1,234.56)", "-1234.56"}, // parentheses
        {"[5.00]", "-5.00"},         // brackets
        {"1.234,56 EUR", "1234.56"}, // a comma as the cents separator, a trailing symbol
        {"1 234,56", "1234.56"},     // a blank group separator
        {"1,235", "1235"},           // no cents
        {"$1,234", "1234"},          // no cents
        {"$0.05", "0.05"},           // leading zero kept
        {"($12.00)", "-12.00"},      // zero cents kept
        {"1.5", "15"},               // a one-digit fraction joins the whole part
        {"$1.234", "1234"},          // so does a three-digit one
        {"$.50", "50"},              // two cents but fewer than three digits
        {"12 34", "12.34"},          // any separator before a final two-digit run
        {"1234.56", "1234.56"},      // a normalised text is left as it is
        {"-1234.56", "-1234.56"},    // also a negative one
        {"5-", "-5"},                // a trailing minus: the sign is written before the digit is moved
        {"5.00-", "-5.00"},          // and with cents
        {"-12-34", "-12.34"},        // exactly as long as before
        {"12-34", "12-34"},          // the minus is also the separator: no room, left unchanged
        {"1(23", "1(23"},            // the same with a parenthesis
        {"EUR", ""},                 // no digits
        {"(-)", "-"},                // no digits, negative
        {"", ""},                    // empty
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.Text);
        const std::string text(c.Text);
        std::unique_ptr<char[]> copy = TextBackedFixture::ExactCopy(text);
        unsigned long length = text.size();
        VUDConverterUtilities::ConvertCurrencyStringToDecimal(copy.get(), length);
        ASSERT_LE(length, text.size());
        EXPECT_EQ(c.Expected, std::string(copy.get(), length));
    }
}

TEST_F(ServerTextParsing, MoneyToNumeric)
{
    struct NumericCase
    {
        const char* Text;
        const char* Expected; // the value's text, "invalid", or the error key
    } const cases[] = {
        {"-$1,234.56", "-1234.56"}, // the currency rules, then the exact numeric
        {"$0.05", "0.05"},          // below one
        {"$1,234", "1234"},         // no cents
        {"EUR", "invalid"},         // nothing left to parse
        {"12-34", "invalid"},       // left unchanged, and no number
    };
    for (const NumericCase& c : cases)
    {
        SCOPED_TRACE(c.Text);
        const std::string text(c.Text);
        std::unique_ptr<char[]> copy = TextBackedFixture::ExactCopy(text);
        TDWExactNumericType quiet =
            VUDConverterUtilities::ConvertCurrencyStringToNumeric(copy.get(), text.size(), false);
        EXPECT_EQ(c.Expected, quiet.IsValid() ? quiet.ToString(true) : std::string("invalid"));

        copy = TextBackedFixture::ExactCopy(text);
        const std::string error = ErrorOf(
            [&] { (void)VUDConverterUtilities::ConvertCurrencyStringToNumeric(copy.get(), text.size(), true); });
        EXPECT_EQ(quiet.IsValid(), error.empty()) << error;
    }
}

// The caller's text is changed: the result set hands the rewritten text on.
TEST_F(ServerTextParsing, MoneyToNumericRewritesTheCallersText)
{
    char text[] = "($12.00)";
    (void)VUDConverterUtilities::ConvertCurrencyStringToNumeric(text, 8, true);
    EXPECT_EQ(std::string("-12.00"), std::string(text, 6));
}
} // namespace converter_utilities_test
