// SQL-to-SQL text read as the thirteen intervals (bare field text only, the first field chosen by look-ahead, the
// fields carried into the target's) and as DATE, TIME and TIMESTAMP, from narrow text, UTF-16LE and UTF-32BE; the
// field engine's unit-by-unit mapping under each policy.
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldEngine.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/Conversions/CharToIntervalCvt.h"

#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlTextToIntervalCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;

/// Code points as UTF-16LE or UTF-32BE bytes.
std::string EncodeText(std::u32string_view in_text, EncodingType in_encoding)
{
    // The UTF-16LE branch writes one unit per code point and no surrogate pairs, so texts must
    // stay at or below U+FFFF. An encoding other than ENC_UTF_16LE is written as UTF-32BE.
    std::string bytes;
    for (char32_t c : in_text)
    {
        // The braces build each piece from a list of chars, so zero bytes are kept; appending a C
        // string would stop at the first one. U+0100 becomes 00 01 in UTF-16LE and 00 00 01 00 in
        // UTF-32BE.
        if (ENC_UTF_16LE == in_encoding)
            bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        else
            bytes += std::string{'\0', static_cast<char>(c >> 16), static_cast<char>((c >> 8) & 0xFF),
                                 static_cast<char>(c & 0xFF)};
    }
    return bytes;
}

/// A SQL type by its TDWType with the leading and fractional precisions.
SqlType Target(TDWType in_type, int in_leading, short in_fraction)
{
    // Only the type code is given here; the members not set below keep their defaults.
    SqlType type{OvrinTest::SqlTypeCode(in_type)};
    type.leadingPrecision = in_leading;
    type.precision = in_fraction;
    return type;
}

// Runs one text through up to three source encodings, so that a table row states its expected
// outcome once and the tests need no encoding of their own.
class SqlToSqlTextToIntervalTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    /// The outcome of the text from a narrow VARCHAR (ASCII texts), a UTF-16LE WVARCHAR and a UTF-32BE WCHAR, which
    /// must agree; the converted length is the value's size whatever the outcome.
    std::string Read(std::u32string_view in_text, const SqlType& in_target)
    {
        // Stays true only while every code point so far is below 0x80. An empty text therefore
        // counts as ASCII and is read from the narrow source too.
        bool ascii = true;
        std::string narrow;
        for (char32_t c : in_text)
        {
            // The narrow source is declared as UTF-8, where only code points below 0x80 are the
            // single byte that the cast below produces.
            ascii = ascii && c < 0x80;
            // Filled for non-ASCII texts as well, because the failure messages print it. There the
            // cast keeps only the low byte: U+0100 shows up as a zero byte.
            narrow.push_back(static_cast<char>(c));
        }
        // The UTF-16LE outcome is the reference: the other two are compared with it and its
        // description is returned. If it alone is wrong, both comparisons fail for an ASCII text.
        const OvrinTest::SqlOutcome utf16 =
            Convert({SQL_WVARCHAR, 80, ENC_UTF_16LE}, EncodeText(in_text, ENC_UTF_16LE), in_target);
        const OvrinTest::SqlOutcome utf32 =
            Convert({SQL_WCHAR, 80, ENC_UTF_32BE}, EncodeText(in_text, ENC_UTF_32BE), in_target);
        // The checks here must be EXPECT, not ASSERT: a fatal assertion needs a function returning
        // void. It also lets the caller go on to its next row after a mismatch.
        EXPECT_EQ(utf16.Described(), utf32.Described()) << narrow;
        if (ascii)
        {
            // SQL_LONGVARCHAR as the source type, with the same text, must not change the result.
            const OvrinTest::SqlOutcome narrowOutcome = Convert({SQL_LONGVARCHAR, 80, ENC_UTF_8}, narrow, in_target);
            EXPECT_EQ(narrowOutcome.Described(), utf16.Described()) << narrow;
        }
        // Holds for failed conversions too: text that is refused must not turn the target into a
        // null.
        EXPECT_FALSE(utf16.isNull) << narrow;
        EXPECT_EQ(static_cast<std::int64_t>(GetTDWImageSize(utf16.type)), utf16.convertedLength) << narrow;
        return utf16.Described();
    }
};

// The rows are brace-initialised by position, so members cannot be reordered without changing
// every row. Both tables share the struct, though the date and time test does not read the leading
// precision.
struct TextCase
{
    // Kept as UTF-32 so that one literal can be encoded for every source, one element per
    // character.
    std::u32string text;
    TDWType target;
    int leading;       // the target's leading precision
    short fraction;    // the target's fractional precision
    const char* value; // Described(): the fields and "-", and " ; " with a warning, or the error alone
    const char* what;
};

// Fields carry upwards from the finest. For "99:99:99" into HOUR_TO_SECOND, 99 seconds are 1
// minute 39, then 100 minutes are 1 hour 40, which gives 100 40 39. What follows the first number
// decides its unit: a blank makes it a day, a point a second, and a colon an hour or a minute
// depending on the rest of the text and the target. A bare number takes the target's leading unit.
TEST_F(SqlToSqlTextToIntervalTest, FieldTextIntoEveryInterval)
{
    // The text does not have the expected form, or the value is above the field limit although the
    // leading precision would allow its digits, as with 1,000,000,000 seconds at precision 10.
    const char* X = "22018";
    // The text is well formed but the target has no place for part of it: "12:30" into HOUR would
    // lose 30 minutes, while "0.0" into DAY loses nothing and succeeds. A month given for YEAR is
    // refused even when it is zero, and so are ten fraction digits.
    const char* INVALID = "22015 invalid";
    // The leading field has more digits than its precision, counted after carrying. "0 99" into
    // DAY_TO_HOUR is 4 days 3 hours, so precision 0 refuses it. For 50,000 days the total is
    // 4,320,000,000 seconds; in 32 bits it would wrap to 25,032,704 and pass precision 9.
    const char* LARGE = "22015 large";
    // The same precision test for a negative value; the sign alone chooses between the two, as
    // "123" and "-123" at precision 2 show.
    const char* SMALL = "22015 small";
    // clang-format off
    const TextCase cases[] = {
        // A bare number is the target's leading field.
        {U"5", TDW_SQL_INTERVAL_DAY, 9, 6, "5", "days"},
        {U"5", TDW_SQL_INTERVAL_DAY_TO_HOUR, 9, 6, "5 0", "days and no hours"},
        {U"5", TDW_SQL_INTERVAL_DAY_TO_MINUTE, 9, 6, "5 0 0", "days"},
        {U"5", TDW_SQL_INTERVAL_DAY_TO_SECOND, 9, 6, "5 0 0 0 0", "days"},
        {U"5", TDW_SQL_INTERVAL_HOUR, 9, 6, "5", "hours"},
        {U"5", TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 9, 6, "5 0", "hours and no minutes"},
        {U"5", TDW_SQL_INTERVAL_HOUR_TO_SECOND, 9, 6, "5 0 0 0", "hours"},
        {U"5", TDW_SQL_INTERVAL_MINUTE, 9, 6, "5", "minutes"},
        {U"5", TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 9, 6, "5 0 0", "minutes"},
        {U"5", TDW_SQL_INTERVAL_MONTH, 9, 6, "5", "months"},
        {U"5", TDW_SQL_INTERVAL_SECOND, 9, 6, "5 0", "seconds, fraction 0"},
        {U"5", TDW_SQL_INTERVAL_YEAR, 9, 6, "5", "years"},
        {U"5", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, "5 0", "years and no months"},
        {U"+5", TDW_SQL_INTERVAL_DAY, 9, 6, "5", "a plus sign"},
        {U"-0", TDW_SQL_INTERVAL_DAY, 9, 6, "0 -", "a negative zero stays negative"},
        {U"  -3 4  ", TDW_SQL_INTERVAL_DAY_TO_HOUR, 9, 6, "3 4 -", "blanks around"},
        {U"5 ", TDW_SQL_INTERVAL_HOUR, 9, 6, "5", "a trailing blank is dropped: still a bare number"},
        // The sign and fraction of a full day-time text.
        {U"-3 04:05:06.5", TDW_SQL_INTERVAL_DAY_TO_SECOND, 9, 6, "3 4 5 6 500000 -", "the fraction scaled up"},
        {U"-3 04:05:06.5", TDW_SQL_INTERVAL_DAY_TO_SECOND, 9, 0, "3 4 5 6 0 - ; 01S07 up", "cut when negative"},
        {U"23:59:59.999", TDW_SQL_INTERVAL_DAY_TO_SECOND, 2, 3, "0 23 59 59 999", "an hour first"},
        {U"1 2:3:4.", TDW_SQL_INTERVAL_DAY_TO_SECOND, 9, 6, "1 2 3 4 0", "ending with the point"},
        {U"5:", TDW_SQL_INTERVAL_DAY_TO_HOUR, 9, 6, "0 5", "ending with the colon: an hour"},
        // An hour and a minute, or a minute, second and fraction.
        {U"12:30", TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 9, 6, "12 30", "hour and minute"},
        {U"12:30", TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 9, 6, "12 30 0", "read as minute and second"},
        {U"12:30", TDW_SQL_INTERVAL_HOUR, 9, 6, INVALID, "30 minutes lost"},
        {U"12:30", TDW_SQL_INTERVAL_MINUTE, 9, 6, "750", "carried into minutes"},
        {U"12:30", TDW_SQL_INTERVAL_SECOND, 9, 6, "750 0", "read as minute and second"},
        {U"12:30.5", TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 9, 6, "12 30 500000", "a minute first"},
        {U"1:02:03.5", TDW_SQL_INTERVAL_HOUR_TO_SECOND, 9, 6, "1 2 3 500000", "hour to second"},
        {U"1:02:03.5", TDW_SQL_INTERVAL_SECOND, 9, 6, "3723 500000", "carried into seconds"},
        {U"7.5", TDW_SQL_INTERVAL_SECOND, 9, 3, "7 500", "a second first"},
        {U"7.012", TDW_SQL_INTERVAL_SECOND, 9, 3, "7 12", "fraction digits as many as the precision"},
        {U"7.0123", TDW_SQL_INTERVAL_SECOND, 9, 3, "7 12 ; 01S07 down", "a non-zero digit cut"},
        {U"-7.0123", TDW_SQL_INTERVAL_SECOND, 9, 3, "7 12 - ; 01S07 up", "cut from a negative value"},
        {U"7.0120", TDW_SQL_INTERVAL_SECOND, 9, 3, "7 12", "only a zero cut: no warning"},
        {U"1.5", TDW_SQL_INTERVAL_SECOND, 9, 0, "1 0 ; 01S07 down", "precision 0"},
        {U"0.123456789", TDW_SQL_INTERVAL_SECOND, 9, 9, "0 123456789", "nine fraction digits"},
        // Carries within the target.
        {U"0 24", TDW_SQL_INTERVAL_DAY, 9, 6, "1", "24 hours are a day"},
        {U"0 25", TDW_SQL_INTERVAL_DAY, 9, 6, INVALID, "an hour lost"},
        {U"0 25", TDW_SQL_INTERVAL_DAY_TO_HOUR, 9, 6, "1 1", "carried into the day"},
        {U"1:75", TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 9, 6, "2 15", "carried into the hour"},
        {U"1:120", TDW_SQL_INTERVAL_HOUR, 9, 6, X, "a third minute digit"},
        {U"0 12:720", TDW_SQL_INTERVAL_DAY, 9, 6, X, "a third minute digit"},
        {U"0:90", TDW_SQL_INTERVAL_DAY_TO_MINUTE, 9, 6, "0 1 30", "90 minutes"},
        {U"99:99:99", TDW_SQL_INTERVAL_HOUR_TO_SECOND, 9, 6, "100 40 39 0", "every field carried"},
        {U"0 0:0:86400.5", TDW_SQL_INTERVAL_DAY, 9, 6, X, "a third second digit"},
        {U"1.5", TDW_SQL_INTERVAL_DAY, 9, 6, INVALID, "seconds and a fraction lost"},
        {U"0.0", TDW_SQL_INTERVAL_DAY, 9, 6, "0", "nothing lost"},
        {U"90", TDW_SQL_INTERVAL_SECOND, 9, 6, "90 0", "a bare number of seconds"},
        // Two fields after a day read as day and hour, not as minute and second.
        {U"0 5", TDW_SQL_INTERVAL_SECOND, 9, 6, "18000 0", "five hours"},
        {U"0 5", TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 9, 6, "300 0 0", "five hours"},
        // Leading precision and the field limit; totals formed in 64 bits.
        {U"999999999", TDW_SQL_INTERVAL_DAY, 9, 6, "999999999", "nine digits"},
        {U"1234567890", TDW_SQL_INTERVAL_DAY, 9, 6, LARGE, "a tenth digit"},
        {U"-1234567890", TDW_SQL_INTERVAL_DAY, 9, 6, SMALL, "a tenth digit, negative"},
        {U"123", TDW_SQL_INTERVAL_DAY, 2, 6, LARGE, "beyond the leading precision"},
        {U"-123", TDW_SQL_INTERVAL_DAY, 2, 6, SMALL, "beyond the leading precision, negative"},
        {U"100:00", TDW_SQL_INTERVAL_HOUR, 2, 6, LARGE, "three hour digits"},
        {U"100:00", TDW_SQL_INTERVAL_HOUR, 3, 6, "100", "within the precision"},
        {U"0 99", TDW_SQL_INTERVAL_DAY_TO_HOUR, 0, 6, LARGE, "precision 0 refuses even a carried day"},
        {U"50000", TDW_SQL_INTERVAL_DAY, 9, 6, "50000", "fifty thousand days"},
        {U"50000 0", TDW_SQL_INTERVAL_SECOND, 9, 6, LARGE, "4,320,000,000 seconds (32 bits would wrap to 8 digits)"},
        {U"50000 0", TDW_SQL_INTERVAL_SECOND, 10, 6, X, "ten digits allowed, but above the field limit"},
        {U"11574 1:46:39", TDW_SQL_INTERVAL_SECOND, 9, 6, "999999999 0", "the largest second"},
        {U"11574 1:46:40", TDW_SQL_INTERVAL_SECOND, 10, 6, X, "one more"},
        // Bad day-time text.
        {U"1 2:3:4.1234567890", TDW_SQL_INTERVAL_DAY_TO_SECOND, 9, 6, INVALID, "ten fraction digits"},
        {U"1 2:3:4.5x", TDW_SQL_INTERVAL_DAY_TO_SECOND, 9, 6, X, "a byte after the fraction"},
        {U"1 2:345", TDW_SQL_INTERVAL_DAY_TO_SECOND, 9, 6, X, "a third minute digit"},
        {U"1 123", TDW_SQL_INTERVAL_DAY_TO_HOUR, 9, 6, X, "a third hour digit"},
        {U"1  2", TDW_SQL_INTERVAL_DAY_TO_HOUR, 9, 6, X, "two blanks"},
        {U"1 2 3", TDW_SQL_INTERVAL_DAY_TO_HOUR, 9, 6, X, "a blank after the hour"},
        {U"1:2.5", TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 9, 6, INVALID, "minute, second and fraction lost"},
        {U"1:2:3:4", TDW_SQL_INTERVAL_HOUR_TO_SECOND, 9, 6, X, "a colon after the second"},
        {U"- 5", TDW_SQL_INTERVAL_DAY, 9, 6, X, "a blank after the sign"},
        {U"5x", TDW_SQL_INTERVAL_DAY, 9, 6, X, "a letter"},
        {U"+", TDW_SQL_INTERVAL_DAY, 9, 6, X, "a sign alone"},
        {U"--5", TDW_SQL_INTERVAL_DAY, 9, 6, X, "two signs"},
        {U"", TDW_SQL_INTERVAL_DAY, 9, 6, X, "empty"},
        {U"   ", TDW_SQL_INTERVAL_DAY_TO_SECOND, 9, 6, X, "blanks only"},
        {U":30", TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 9, 6, X, "no hour digits"},
        {U".5", TDW_SQL_INTERVAL_SECOND, 9, 6, X, "no second digits"},
        {U"\t5", TDW_SQL_INTERVAL_DAY, 9, 6, X, "a tab is no blank"},
        // Literals and the service's own output are not field text.
        {U"INTERVAL '5' DAY", TDW_SQL_INTERVAL_DAY, 9, 6, X, "an interval literal"},
        {U"{INTERVAL '5' DAY}", TDW_SQL_INTERVAL_DAY, 9, 6, X, "an escape"},
        {U"'5'", TDW_SQL_INTERVAL_DAY, 9, 6, X, "quoted"},
        {U"3 days 04:05:06.5", TDW_SQL_INTERVAL_DAY_TO_SECOND, 9, 6, X, "the service's output style"},
        {U"1 year 2 mons", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, X, "the service's output style"},
        // Year-month text.
        {U"2-06", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, "2 6", "year and month"},
        {U"2-06", TDW_SQL_INTERVAL_MONTH, 9, 6, "30", "carried into months"},
        {U"2-06", TDW_SQL_INTERVAL_YEAR, 9, 6, INVALID, "a month for YEAR"},
        {U"2-0", TDW_SQL_INTERVAL_YEAR, 9, 6, INVALID, "even a zero month"},
        {U"2", TDW_SQL_INTERVAL_YEAR, 9, 6, "2", "a year"},
        {U"-2-11 ", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, "2 11 -", "negative, trailing blank"},
        {U"2-12", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, X, "month 12"},
        {U"2-", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, X, "no month digits"},
        {U"2-123", TDW_SQL_INTERVAL_MONTH, 9, 6, X, "a third month digit"},
        {U"2-6x", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, X, "text after the month"},
        {U"2 -6", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, X, "a blank before the dash"},
        {U"2:06", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, X, "a colon"},
        {U"", TDW_SQL_INTERVAL_MONTH, 9, 6, X, "empty"},
        {U"1234567890", TDW_SQL_INTERVAL_YEAR, 9, 6, LARGE, "a tenth year digit"},
        {U"-1234567890-1", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 9, 6, SMALL, "a tenth year digit, negative"},
        {U"83333333-4", TDW_SQL_INTERVAL_MONTH, 9, 6, LARGE, "999,999,999 + 1 months: ten digits"},
        {U"83333333-3", TDW_SQL_INTERVAL_MONTH, 9, 6, "999999999", "the largest month"},
        {U"100-0", TDW_SQL_INTERVAL_YEAR_TO_MONTH, 2, 6, LARGE, "beyond the leading precision"},
    };
    // clang-format on
    for (const TextCase& c : cases)
    {
        // For the failure message only, since Read builds its own narrow copy. Each code point is
        // cut to a char, which is exact here because the texts in this table are all ASCII.
        std::string narrow(c.text.begin(), c.text.end());
        // Read returns a std::string, so the comparison is by content and not by pointer. The
        // message names the target by its number, with both precisions, to identify the failing
        // row.
        EXPECT_EQ(c.value, Read(c.text, Target(c.target, c.leading, c.fraction)))
            << "'" << narrow << "' into " << c.target << " (" << c.leading << ", " << c.fraction << "): " << c.what;
    }
}

// U+0100 is the first code point above U+00FF. The "5" before it is valid for every interval
// target by itself, so the failure can only come from the second character. Read skips the narrow
// source here because the text is not ASCII.
TEST_F(SqlToSqlTextToIntervalTest, WideTextAboveLatin1FailsForEveryInterval)
{
    // Relies on the interval values of TDWType being consecutive, with DAY first and YEAR_TO_MONTH
    // last. An interval numbered outside that range would silently go untested.
    for (int t = TDW_SQL_INTERVAL_DAY; t <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++t)
        EXPECT_EQ("22018", Read(U"5\u0100", Target(static_cast<TDWType>(t), 9, 6))) << t;
}

// Fractions are shown in nanoseconds here: ".789" at precision 3 is 789000000, whereas the
// interval table shows units of the target's precision, such as 500 for "7.5" at 3. Blank text
// differs by target: 22003 for DATE and TIMESTAMP, 22018 for TIME. A cut warns only when something
// other than zero is dropped.
TEST_F(SqlToSqlTextToIntervalTest, DateTimeTextWithTheParameterFlagOff)
{
    // clang-format off
    const TextCase cases[] = {
        {U"2024-02-29", TDW_SQL_TYPE_DATE, 0, 0, "2024-02-29", "a date"},
        {U" 2024-02-29 ", TDW_SQL_TYPE_DATE, 0, 0, "2024-02-29", "blanks around"},
        {U"2024-02-29 10:00:00", TDW_SQL_TYPE_DATE, 0, 0, "2024-02-29 ; 01S07 down", "a time part dropped"},
        {U"2024-02-29 00:00:00", TDW_SQL_TYPE_DATE, 0, 0, "2024-02-29", "midnight is no loss"},
        {U"{d '2024-02-29'}", TDW_SQL_TYPE_DATE, 0, 0, "2024-02-29", "the date escape"},
        {U"24-02-29", TDW_SQL_TYPE_DATE, 0, 0, "22018", "a two-digit year"},
        {U"2023-02-29", TDW_SQL_TYPE_DATE, 0, 0, "22018", "no such day"},
        {U"   ", TDW_SQL_TYPE_DATE, 0, 0, "22003 invalid", "blank: 22003 with the flag off"},
        {U"12:34:56", TDW_SQL_TYPE_TIME, 0, 0, "12:34:56.0", "a time"},
        {U"12:34:56.789", TDW_SQL_TYPE_TIME, 0, 3, "12:34:56.789000000", "fraction digits kept"},
        {U"12:34:56.7891", TDW_SQL_TYPE_TIME, 0, 3, "12:34:56.789000000 ; 01S07 down", "a digit cut"},
        {U"12:34:56.7890", TDW_SQL_TYPE_TIME, 0, 3, "12:34:56.789000000", "a zero cut"},
        {U"   ", TDW_SQL_TYPE_TIME, 0, 0, "22018", "blank: 22018 for a time"},
        {U"12:34", TDW_SQL_TYPE_TIME, 0, 0, "22018", "the timestamp reader wants seconds"},
        {U"2024-02-29 12:34:56.5", TDW_SQL_TYPE_TIMESTAMP, 0, 6, "2024-02-29 12:34:56.500000000", "a timestamp"},
        {U"2024-02-29 12:34:56.1234567", TDW_SQL_TYPE_TIMESTAMP, 0, 6, "2024-02-29 12:34:56.123456000 ; 01S07 down",
         "a digit cut"},
        {U"", TDW_SQL_TYPE_TIMESTAMP, 0, 6, "22003 invalid", "empty: 22003 with the flag off"},
        {U"noon", TDW_SQL_TYPE_TIMESTAMP, 0, 6, "22018", "not a timestamp"},
    };
    // clang-format on
    for (const TextCase& c : cases)
    {
        std::string narrow(c.text.begin(), c.text.end());
        // Built without Target, because these types have no leading precision; the row's value for
        // it is not used.
        SqlType target{OvrinTest::SqlTypeCode(c.target)};
        // A DATE has no fraction, so its precision keeps the default and the 0 in the row is not
        // passed on.
        if (TDW_SQL_TYPE_DATE != c.target)
            target.precision = c.fraction;
        EXPECT_EQ(c.value, Read(c.text, target)) << "'" << narrow << "' into " << c.target << ": " << c.what;
    }
    // The text before U+0100 is a date that the table reads successfully, so that character alone
    // causes the error. It stands outside the table, whose message would cut the character to a
    // zero byte.
    EXPECT_EQ("22018", Read(U"2024-02-29\u0100", {SQL_TYPE_DATE})) << "not narrowed";
}

// Calls the converters directly to pair them with metadata they were not made for. Such a mismatch
// must throw and not come back as a conversion result.
TEST_F(SqlToSqlTextToIntervalTest, ContractChecks)
{
    // Locals are destroyed in reverse order, so the two data objects declared below go before the
    // metadata they are made from.
    AutoPtr<SqlTypeMetadata> text = MakeSqlType({SQL_VARCHAR, 10, ENC_UTF_8});
    AutoPtr<SqlTypeMetadata> hour = MakeSqlType(Target(TDW_SQL_INTERVAL_HOUR, 9, 6));
    // "5" is valid text for both DAY and HOUR, so the exceptions below cannot be put down to the
    // value.
    AutoPtr<SqlData> source = MakeSource(*text, "5");
    AutoPtr<SqlData> target = MakeTarget(*hour, 1);
    // The source character type and the interval are fixed as template arguments, while the data
    // objects carry their types at run time. The compiler therefore cannot catch a mismatch.
    CharToIntervalCvt<char*, TDW_SQL_INTERVAL_DAY> dayConverter;
    // A try block instead of EXPECT_THROW, because the message is examined as well as the fact
    // that something was thrown.
    try
    {
        // Convert hands its result to the caller as a raw pointer. Should it return instead of
        // throwing, the delete frees that result, and a null pointer is harmless to delete.
        delete dayConverter.Convert(*source, *target);
        ADD_FAILURE() << "an HOUR target for a DAY converter";
    }
    catch (const std::exception& e)
    {
        // The message must contain the source text of the failed condition. Rewording that check
        // in the converter, or renaming its in_target parameter, makes this test fail.
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("TDW_SQL_INTERVAL_DAY == in_target.GetMetadata()->GetTDWType()"))
            << e.what();
    }
    // The interval matches the HOUR target this time, which leaves the narrow source as the only
    // mismatch.
    CharToIntervalCvt<wchar_t*, TDW_SQL_INTERVAL_HOUR> wideConverter;
    EXPECT_THROW(delete wideConverter.Convert(*source, *target), std::exception) << "a narrow source";
}

/// The engine alone: source fields by slot, the target kind, the policy; the target's slots and findings.
struct EngineCase
{
    // The kinds of source and target decide which slots have a meaning and which units must be
    // merged, split or dropped.
    TDWType source;
    TDWType target;
    // Slots run from coarse to fine: day, hour, minute, second for the day-time kinds, and year,
    // month for the others. Slots a row leaves out are zero.
    IntervalSlotValues fields;
    // A flag is enough, because the engine only has to report whether leaving the fraction out
    // loses something.
    bool fraction; // the source's fraction is not zero
    IntervalFieldPolicyRow policy;
    // Values may exceed 32 bits: 178,956,971 days are 4,294,967,304 hours, just above the 32-bit
    // maximum of 4,294,967,295.
    IntervalSlotValues expected;
    // True in these cases exactly where the source kind starts with a coarser unit than the
    // target, even if that field is zero, as for 0 days 1:75 into HOUR_TO_MINUTE. Carrying finer
    // fields upwards does not set it by itself.
    bool carried;
    // Set when something other than zero lies below the target's finest unit. 1500 minutes into
    // DAY_TO_HOUR are exactly 1 day 1 hour; 1501 leave a minute over.
    bool lost;
    const char* what;
};

// Needs no fixture, because the engine works on plain numbers. Range and precision are not tested
// here: the mapping returns oversized totals as they are, without an error.
TEST(IntervalFieldEngineTest, UnitByUnit)
{
    // With this policy a field that both kinds share is copied as it stands, so 1:75 into
    // HOUR_TO_MINUTE stays 1:75.
    constexpr IntervalFieldPolicyRow C = IntervalFieldPolicyRow::C_PARAMETER;
    constexpr IntervalFieldPolicyRow Q = IntervalFieldPolicyRow::SQL_VALUE;
    // Here the same 1:75 becomes 2:15. A field finer than the target is converted on its own, so
    // 12 hours and 720 minutes give 0 days with a loss, although together they make a whole day.
    constexpr IntervalFieldPolicyRow T = IntervalFieldPolicyRow::TEXT_RECORD;
    // clang-format off
    const EngineCase cases[] = {
        {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_HOUR, {{178956970}}, false, C, {{0, 4294967280u}}, true, false,
         "the largest DAY whose hours fit 32 bits"},
        {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_HOUR, {{178956971}}, false, C, {{0, 4294967304ull}}, true, false,
         "one more: the sum is kept in 64 bits"},
        {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_SECOND, {{50000}}, false, Q, {{0, 0, 0, 4320000000ull}}, true, false,
         "50,000 days in seconds"},
        {TDW_SQL_INTERVAL_YEAR, TDW_SQL_INTERVAL_MONTH, {{357913942}}, false, C, {{0, 4294967304ull}}, true, false,
         "years into months in 64 bits"},
        {TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_DAY, {{0, 49}}, false, C, {{2}}, false, true, "an hour lost"},
        {TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_DAY_TO_HOUR, {{0, 50}}, false, Q, {{2, 2}}, false, false, "split"},
        {TDW_SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_DAY_TO_MINUTE, {{0, 0, 1500}}, false, C, {{1, 1, 0}}, false, false,
         "split down to the minute"},
        {TDW_SQL_INTERVAL_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND, {{0, 0, 0, 93784}}, true, Q, {{1, 2, 3, 4}}, false,
         false, "split; the fraction has a place"},
        {TDW_SQL_INTERVAL_SECOND, TDW_SQL_INTERVAL_HOUR, {{0, 0, 0, 3600}}, true, Q, {{0, 1}}, false, true,
         "the fraction lost"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_HOUR, {{0, 0, 1501, 0}}, false, Q, {{1, 1}}, false,
         true, "the minute below the hour lost"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_HOUR, {{0, 0, 1500, 0}}, false, Q, {{1, 1}}, false,
         false, "whole hours: nothing lost"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_HOUR, {{0, 0, 1500, 1}}, false, Q, {{1, 1}}, false,
         true, "a second lost"},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {{0, 1, 75}}, false, C, {{0, 1, 75}},
         false, false, "a trailing field copied unchanged"},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_MINUTE, {{0, 1, 75}}, false, Q, {{0, 0, 135}}, true, false,
         "carried into minutes"},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, TDW_SQL_INTERVAL_HOUR, {{1, 2, 3}}, false, C, {{0, 26}}, true, true,
         "the minute lost"},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_SQL_INTERVAL_YEAR, {{2, 3}}, false, C, {{2}}, false, true,
         "the month lost"},
        {TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR_TO_MONTH, {{0, 27}}, false, Q, {{2, 3}}, false, false,
         "months split"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {{0, 1, 75}}, false, T, {{0, 2, 15}}, true,
         false, "text carries: 1:75 is 2:15"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR, {{0, 1, 120}}, false, T, {{0, 3}}, true, false,
         "text carries finer fields up"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR, {{0, 1, 90}}, false, T, {{0, 2}}, true, true,
         "with their remainder lost"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY, {{0, 12, 720}}, false, T, {{0}}, false, true,
         "each finer field on its own: 12 hours and 720 minutes are no whole day"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_DAY_TO_SECOND, {{1, 25, 61, 61}}, true, T, {{2, 2, 2, 1}},
         false, false, "every field normalised"},
    };
    // clang-format on
    for (const EngineCase& c : cases)
    {
        const IntervalFieldMapping mapping = MapIntervalFields(IntervalKindOf(c.source), IntervalKindOf(c.target),
                                                               c.fields, c.fraction, IntervalFieldPolicyOf(c.policy));
        // All four slots are compared, so a value left behind in a slot the target kind does not
        // have fails the row.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.expected.slots[i], mapping.target.slots[i]) << c.what << ", slot " << i;
        // Carrying and losing are independent findings: 1 day 2:03 into HOUR gives 26 hours by
        // carrying the day and also loses 3 minutes.
        EXPECT_EQ(c.carried, mapping.carried) << c.what;
        EXPECT_EQ(c.lost, mapping.lostPart) << c.what;
    }
    // A month has no fixed number of days, so there is no factor to map with. The fields are all
    // zero, which shows that the pair of kinds is refused whatever the value.
    EXPECT_THROW(MapIntervalFields(IntervalKindOf(TDW_SQL_INTERVAL_DAY), IntervalKindOf(TDW_SQL_INTERVAL_MONTH), {},
                                   false, IntervalFieldPolicyOf(IntervalFieldPolicyRow::SQL_VALUE)),
                 std::exception)
        << "families never mix";
}
} // namespace SqlToSqlTextToIntervalCases
