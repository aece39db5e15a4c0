// DATE, TIME and TIMESTAMP values to every C type that takes them: text and wide text with their short-buffer rules,
// the structures, the binary images, the zero-fraction flags, today's local date, and the date rules against the
// reference vectors.
#include "TypedDataWrapper/ConversionFunctors/DateTimeTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include "DateTimeTestValues.h"
#include "SqlToCConversionTest.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CellOutcome;
using OvrinTest::CTarget;
using OvrinTest::SqlSource;
using OvrinTest::TextOf;
using OvrinTest::Time;
using OvrinTest::Timestamp;
using OvrinTest::ValueBytes;
using OvrinTest::Widened;

// Runs tables of date, time and timestamp values through ConvertCell and compares the target
// bytes, the reported length and the posted result with the expected ones. A CellOutcome also
// holds what the same conversion reported without a target, so both are checked together. Where
// the types vary from row to row the call sits inside the table, otherwise in the loop. The flag
// test changes the fixture's factory and must give it another source before its own locals end.
// The last two tests compare with today's date, worked out separately, and with a file of vectors
// given straight to DateTimeTypesConversion.
TDWDate Date(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    TDWDate value;
    value.Year = in_year;
    value.Month = in_month;
    value.Day = in_day;
    return value;
}

// Adds the flags argument to the conversion fixture. Flags(false) passes a null pointer, which
// means "no argument" and leaves the decision to the SQL description's source; it does not pass a
// source that answers no.
class DateTimeToCTest : public OvrinTest::SqlToCConversionTest
{
protected:
    /// The builder's flags argument that sets every flag, or none.
    IConversionFlagsSource* Flags(bool in_set) { return in_set ? &m_setFlags : nullptr; }

    // Handed out by address, so it has to live as long as the fixture. ZeroFractionFlags also
    // leaves it with the factory as the source that replaces its locals.
    OvrinTest::FixedConversionFlags m_setFlags{true};
};

// A date is written whole or not at all. Validation comes before the size check, and the two
// failures differ in the length: 2024-02-29 in 10 bytes reports the 10 characters it needed, while
// the invalid 2023-02-29 in 16 bytes leaves the preset 16.
TEST_F(DateTimeToCTest, DateText)
{
    // clang-format off
    const struct
    {
        TDWDate value;
        // Size of the target in bytes, terminator included: "2024-02-29" needs 11, and the sign of
        // a negative year makes it 12.
        long capacity;
        std::string text;   // "<untouched>" when nothing is written
        // Characters of the full text without the terminator, also when the buffer was too small
        // for it.
        long length;
        std::string result;
    } cases[] = {
        {Date(2024, 2, 29), 16, "2024-02-29", 10, ""},                  // a leap day
        {Date(2024, 2, 29), 11, "2024-02-29", 10, ""},                  // exactly the text and its terminator
        {Date(2024, 2, 29), 10, "<untouched>", 10, "22003 invalid"},    // no room for the terminator: no short form
        {Date(-1, 1, 1), 12, "-0001-01-01", 11, ""},                    // 1 BC
        {Date(-1, 1, 1), 11, "<untouched>", 11, "22003 invalid"},
        {Date(-1, 2, 29), 12, "-0001-02-29", 11, ""},                   // 1 BC is a leap year
        {Date(2023, 2, 29), 16, "<untouched>", 16, "22008"},            // invalid: the length stays as preset
        {Date(0, 1, 1), 16, "<untouched>", 16, "22008"},                // there is no year 0
        {Date(9999, 12, 31), 11, "9999-12-31", 10, ""},
        {Date(7, 3, 5), 16, "0007-03-05", 10, ""},                      // leading zeros
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The capacity is also the preset value of the length, which is how an untouched length
        // can be recognised below.
        const CellOutcome out =
            ConvertCell<TDW_SQL_TYPE_DATE, TDW_C_CHAR>(ValueBytes(c.value), CTarget{.capacity = c.capacity});
        const std::string label = std::to_string(c.value.Year) + "-" + std::to_string(c.value.Month) + "-" +
                                  std::to_string(c.value.Day) + " in " + std::to_string(c.capacity);
        EXPECT_EQ(c.text, TextOf(out.converted.buffer)) << label;
        EXPECT_EQ(c.length, out.converted.length) << label;
        EXPECT_EQ(c.result, out.converted.result) << label;
        // Without a buffer only the length is reported; validation still runs.
        EXPECT_EQ("22008" == c.result ? "22008" : "", out.nullPosts) << label;
        // A missing buffer is not a short one: -0001-01-01 with capacity 11 is refused with a
        // buffer, yet reports its length 11 and posts nothing without one.
        EXPECT_EQ("22008" == c.result ? c.capacity : c.length, out.nullLength) << label;
    }
}

// The fraction is first cut to the column's precision, then to the buffer. A cut posts 01004 only
// when a lost digit is not zero: 120000000 at precision 6 is "120000", so 12 bytes hold
// "12:34:56.12" silently and 11 bytes lose the 2. With a fraction to show, the smallest accepted
// buffer is 10 bytes, room for the point included, although the point is not written when no digit
// follows. Without a fraction 9 bytes are enough.
TEST_F(DateTimeToCTest, TimeText)
{
    // clang-format off
    const struct
    {
        TDWTime value;
        // Fraction digits of the SQL column. They set the reported length too: 8 characters, the
        // point and 6 digits make 15.
        short precision;
        // True shows a zero fraction as digits, which also raises the reported length from 8 to 15
        // at precision 6.
        bool keep;
        long capacity;
        std::string text;
        long length;
        std::string result;
    } cases[] = {
        {Time(12, 34, 56, 0), 3, false, 20, "12:34:56", 8, ""},                       // a zero fraction is not shown
        {Time(12, 34, 56, 0), 3, true, 20, "12:34:56.000", 12, ""},                   // unless the flag asks for it
        {Time(12, 34, 56, 123456789), 3, false, 20, "12:34:56.123", 12, "01004"},     // digits beyond the precision
        {Time(12, 34, 56, 123456789), 9, false, 20, "12:34:56.123456789", 18, ""},
        {Time(12, 34, 56, 123456789), 0, false, 20, "12:34:56", 8, ""},               // precision 0: never a fraction
        // The short-buffer sweep at precision 6: the length stays the full 15.
        {Time(12, 34, 56, 120000000), 6, false, 16, "12:34:56.120000", 15, ""},
        {Time(12, 34, 56, 120000000), 6, false, 12, "12:34:56.12", 15, ""},           // only zeros dropped
        {Time(12, 34, 56, 120000000), 6, false, 11, "12:34:56.1", 15, "01004"},
        {Time(12, 34, 56, 120000000), 6, false, 10, "12:34:56", 15, "01004"},         // no digit fits: still 01004
        {Time(12, 34, 56, 120000000), 6, false, 9, "<untouched>", 15, "22003 invalid"},
        {Time(12, 34, 56, 0), 6, false, 9, "12:34:56", 8, ""},
        {Time(12, 34, 56, 0), 6, false, 8, "<untouched>", 8, "22003 invalid"},
        {Time(12, 34, 56, 0), 6, true, 10, "12:34:56", 15, ""},                       // dropped digits all zero
        {Time(24, 0, 0, 0), 0, false, 20, "<untouched>", 20, "22008"},                 // hour 24 is not a time
        {Time(23, 59, 61, 0), 0, false, 20, "23:59:61", 8, ""},                       // a leap second
        {Time(1, 2, 3, 1000000000), 9, false, 20, "<untouched>", 20, "22008"},        // fraction out of range
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The precision belongs to the source and the capacity to the target; the flags argument
        // is null for the rows that do not keep zeros.
        const CellOutcome out = ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_CHAR>(
            ValueBytes(c.value), CTarget{.capacity = c.capacity}, SqlSource{.precision = c.precision}, Flags(c.keep));
        const std::string label =
            std::to_string(c.value.Fraction) + " p" + std::to_string(c.precision) + " in " + std::to_string(c.capacity);
        EXPECT_EQ(c.text, TextOf(out.converted.buffer)) << label;
        EXPECT_EQ(c.length, out.converted.length) << label;
        EXPECT_EQ(c.result, out.converted.result) << label;
        // Losing digits is not reported without a buffer, even when the precision and not the
        // capacity cuts them: 123456789 at precision 3 posts 01004 only in the run with a target.
        EXPECT_EQ("22008" == c.result ? "22008" : "", out.nullPosts) << label;
    }
}

// Fields are checked for their width and not against the calendar: hour 30 and month 0 are
// written, while month 100 and year 10000 would not fit their places and give 22008. The fraction
// must stay below 1000000000 even at precision 0, where it is not shown.
TEST_F(DateTimeToCTest, TimestampText)
{
    // At precision 2 this is 19 characters, the point and "50", 22 in all, so 23 bytes hold it
    // whole. With 22 bytes the trailing zero goes silently, with 21 the 5 goes and posts 01004,
    // and 20 are refused.
    const TDWTimestamp half = Timestamp(2024, 1, 2, 3, 4, 5, 500000000);
    // clang-format off
    const struct
    {
        TDWTimestamp value;
        short precision;
        bool keep;
        // A negative year moves the limits by one: "-0044-03-15 00:00:00" has 20 characters and
        // needs 21 bytes. With the fraction ".01" the text has 23, and 22 bytes leave room for the
        // point but no digit, so the fraction is dropped with 01004.
        long capacity;
        std::string text;
        long length;
        std::string result;
    } cases[] = {
        // The short-buffer sweep at precision 2.
        {half, 2, false, 23, "2024-01-02 03:04:05.50", 22, ""},
        {half, 2, false, 22, "2024-01-02 03:04:05.5", 22, ""},                // a zero dropped
        {half, 2, false, 21, "2024-01-02 03:04:05", 22, "01004"},             // the 5 dropped
        {half, 2, false, 20, "<untouched>", 22, "22003 invalid"},
        // Digits beyond the column's precision go silently, unlike the time text.
        {Timestamp(2024, 1, 2, 3, 4, 5, 123456789), 3, false, 64, "2024-01-02 03:04:05.123", 23, ""},
        {Timestamp(2024, 1, 2, 3, 4, 5, 123456789), 9, false, 26, "2024-01-02 03:04:05.12345", 29, "01004"},
        {Timestamp(2024, 1, 2, 3, 4, 5, 0), 6, false, 64, "2024-01-02 03:04:05", 19, ""},
        {Timestamp(2024, 1, 2, 3, 4, 5, 0), 6, true, 64, "2024-01-02 03:04:05.000000", 26, ""},
        {Timestamp(2024, 1, 2, 3, 4, 5, 0), 6, true, 21, "2024-01-02 03:04:05", 26, ""},  // zeros dropped
        {Timestamp(-44, 3, 15, 0, 0, 0, 0), 0, false, 21, "-0044-03-15 00:00:00", 20, ""},
        {Timestamp(-44, 3, 15, 0, 0, 0, 0), 0, false, 20, "<untouched>", 20, "22003 invalid"},
        {Timestamp(-44, 3, 15, 0, 0, 0, 10000000), 2, false, 22, "-0044-03-15 00:00:00", 23, "01004"},
        {Timestamp(2024, 1, 2, 30, 4, 5, 0), 0, false, 64, "2024-01-02 30:04:05", 19, ""},  // not validated
        {Timestamp(0, 0, 0, 0, 0, 0, 0), 0, false, 64, "0000-00-00 00:00:00", 19, ""},
        // Fields wider than their places: 22008, nothing written, the length as preset.
        {Timestamp(2024, 100, 2, 3, 4, 5, 0), 0, false, 64, "<untouched>", 64, "22008"},
        {Timestamp(10000, 1, 2, 3, 4, 5, 0), 0, false, 64, "<untouched>", 64, "22008"},
        {Timestamp(-10000, 1, 2, 3, 4, 5, 0), 0, false, 64, "<untouched>", 64, "22008"},
        {Timestamp(2024, 1, 2, 3, 4, 100, 0), 0, false, 64, "<untouched>", 64, "22008"},
        {Timestamp(2024, 1, 2, 3, 4, 5, 1000000000), 0, false, 64, "<untouched>", 64, "22008"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_CHAR>(
            ValueBytes(c.value), CTarget{.capacity = c.capacity}, SqlSource{.precision = c.precision}, Flags(c.keep));
        const std::string label = c.text + " p" + std::to_string(c.precision) + " in " + std::to_string(c.capacity);
        EXPECT_EQ(c.text, TextOf(out.converted.buffer)) << label;
        EXPECT_EQ(c.length, out.converted.length) << label;
        EXPECT_EQ(c.result, out.converted.result) << label;
        EXPECT_EQ("22008" == c.result ? "22008" : "", out.nullPosts) << label;
        // The length without a target is that of the whole text at the column's precision, 22 for
        // the half second, however small the capacity is.
        EXPECT_EQ("22008" == c.result ? c.capacity : c.length, out.nullLength) << label;
    }
}

// Capacity and length count bytes here, and the terminator takes a full character: ten UTF-16
// characters need 22 bytes, and 20 are refused. The types differ when the target is too short:
// date and timestamp leave it zeroed, while time leaves it untouched with the preset length.
TEST_F(DateTimeToCTest, WideText)
{
    // Fifteen characters at precision 6, 32 bytes in UTF-16 with the terminator. A target of 22
    // bytes has room for 11 characters, so ten of text remain.
    const TDWTime sweep = Time(12, 34, 56, 120000000);
    // Twenty-two characters at precision 2, hence 92 bytes in UTF-32. With 88 bytes the wide text
    // is refused, whereas the narrow text in 22 characters drops its last zero and succeeds.
    const TDWTimestamp stamp = Timestamp(2024, 1, 2, 3, 4, 5, 500000000);
    // clang-format off
    const struct
    {
        const char* what;
        // Filled while the table is built: the SQL and C types are template arguments, so they
        // cannot be read from a row inside the loop.
        CellOutcome out;
        std::string bytes;  // the target afterwards, or "zeros", or "<untouched>"
        long length;
        std::string posts;  // every post, in order
    } cases[] = {
        {"date utf-16le 22", ConvertCell<TDW_SQL_TYPE_DATE, TDW_C_WCHAR>(ValueBytes(Date(2024, 1, 2)),
             CTarget{.capacity = 22, .encoding = ENC_UTF_16LE}), Widened("2024-01-02", 2), 20, ""},
        {"date utf-16le 20", ConvertCell<TDW_SQL_TYPE_DATE, TDW_C_WCHAR>(ValueBytes(Date(2024, 1, 2)),
             CTarget{.capacity = 20, .encoding = ENC_UTF_16LE}), "zeros", 20, "22003 invalid"},
        {"date utf-16be", ConvertCell<TDW_SQL_TYPE_DATE, TDW_C_WCHAR>(ValueBytes(Date(-1, 1, 1)),
             CTarget{.capacity = 24, .encoding = ENC_UTF_16BE}), Widened("-0001-01-01", 2, true), 22, ""},
        {"date invalid", ConvertCell<TDW_SQL_TYPE_DATE, TDW_C_WCHAR>(ValueBytes(Date(2023, 2, 29)),
             CTarget{.capacity = 40, .encoding = ENC_UTF_16LE}), "<untouched>", 40, "22008"},
        {"time utf-32le", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_WCHAR>(ValueBytes(Time(1, 2, 3, 0)),
             CTarget{.capacity = 36, .encoding = ENC_UTF_32LE}, SqlSource{.precision = 0}),
             Widened("01:02:03", 4), 32, ""},
        {"time utf-16le whole", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_WCHAR>(ValueBytes(sweep),
             CTarget{.capacity = 32, .encoding = ENC_UTF_16LE}, SqlSource{.precision = 6}),
             Widened("12:34:56.120000", 2), 30, ""},
        // The narrow pass on 11 characters cuts the fraction to "1" (01004), and that text is widened: the whole
        // text's length, one result.
        {"time utf-16le short", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_WCHAR>(ValueBytes(sweep),
             CTarget{.capacity = 22, .encoding = ENC_UTF_16LE}, SqlSource{.precision = 6}),
             Widened("12:34:56.1", 2), 30, "01004"},
        {"time utf-16le too short", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_WCHAR>(ValueBytes(sweep),
             CTarget{.capacity = 18, .encoding = ENC_UTF_16LE}, SqlSource{.precision = 6}),
             "<untouched>", 18, "22003 invalid"},
        {"time hour 24", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_WCHAR>(ValueBytes(Time(24, 0, 0, 0)),
             CTarget{.capacity = 40, .encoding = ENC_UTF_16LE}), "<untouched>", 40, "22008"},
        {"timestamp utf-32le", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_WCHAR>(ValueBytes(stamp),
             CTarget{.capacity = 92, .encoding = ENC_UTF_32LE}, SqlSource{.precision = 2}),
             Widened("2024-01-02 03:04:05.50", 4), 88, ""},
        {"timestamp utf-32le short", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_WCHAR>(ValueBytes(stamp),
             CTarget{.capacity = 88, .encoding = ENC_UTF_32LE}, SqlSource{.precision = 2}), "zeros", 88,
             "22003 invalid"},
        {"timestamp one-byte encoding", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_WCHAR>(ValueBytes(stamp),
             CTarget{.capacity = 23, .encoding = ENC_UTF_8}, SqlSource{.precision = 2}),
             Widened("2024-01-02 03:04:05.50", 1), 22, ""},
        {"timestamp month 100", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_WCHAR>(
             ValueBytes(Timestamp(2024, 100, 1, 0, 0, 0, 0)), CTarget{.capacity = 92, .encoding = ENC_UTF_32LE}),
             "<untouched>", 92, "22008"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Built from the iterators because wide text is full of zero bytes, which would end a C
        // string early.
        const std::string actual(c.out.converted.buffer.begin(), c.out.converted.buffer.end());
        // "zeros" and "<untouched>" are different outcomes: the first means the target was written
        // even though the conversion failed. For real text only the leading bytes are compared,
        // and since Hex gives two digits for a byte, the prefix is twice the byte count.
        if ("zeros" == c.bytes)
            EXPECT_EQ(std::string(actual.size(), '\0'), actual) << c.what;
        else if ("<untouched>" == c.bytes)
            EXPECT_EQ("<untouched>", TextOf(c.out.converted.buffer)) << c.what;
        else
            EXPECT_EQ(OvrinTest::Hex(c.bytes.data(), c.bytes.size()),
                      OvrinTest::Hex(c.out.converted.buffer).substr(0, 2 * c.bytes.size()))
                << c.what;
        EXPECT_EQ(c.length, c.out.converted.length) << c.what;
        // Takes the whole list of posts and not just the final result, so a second post from the
        // widening step would fail the row.
        EXPECT_EQ(c.posts, c.out.posts) << c.what;
        // Without a target: the length of the whole text, and only validation posts.
        EXPECT_EQ("22008" == c.posts ? "22008" : "", c.out.nullPosts) << c.what;
    }
}

// Structures have a fixed size, so no capacity is given and the length is 6 or 16 even on failure.
// What a smaller structure or precision cannot hold is cut with 01S07: one billionth of a second
// is enough to post it. Of these pairs, time to time refuses hour 24, while date to date copies 29
// February 2023 and timestamp to timestamp copies month 13.
TEST_F(DateTimeToCTest, Structures)
{
    // clang-format off
    const struct
    {
        const char* what;
        CellOutcome out;
        // Two digits per byte in memory order, low byte first: 2024 is 0x07E8 and reads "E807",
        // and 23:59:61 reads "17003B003D00".
        std::string bytes;  // hexadecimal image of the structure written, "" when nothing is written
        long length;
        std::string result;
    } cases[] = {
        {"date to date", ConvertCell<TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE>(ValueBytes(Date(2023, 2, 29))),
             OvrinTest::Hex(ValueBytes(Date(2023, 2, 29)).data(), 6), 6, ""},  // copied, not validated
        {"date to timestamp", ConvertCell<TDW_SQL_TYPE_DATE, TDW_C_TYPE_TIMESTAMP>(ValueBytes(Date(2024, 2, 29))),
             OvrinTest::Hex(ValueBytes(Timestamp(2024, 2, 29, 0, 0, 0, 0)).data(), 16), 16, ""},
        {"time to time", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME>(ValueBytes(Time(23, 59, 61, 0))),
             "17003B003D00", 6, ""},
        {"time to time, fraction", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME>(ValueBytes(Time(1, 2, 3, 4))),
             "010002000300", 6, "01S07 down"},
        {"time to time, hour 24", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME>(ValueBytes(Time(24, 0, 0, 0))),
             "", 6, "22008"},  // nothing written; the length stays the preset fixed size
        {"timestamp to date", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_DATE>(
             ValueBytes(Timestamp(2024, 1, 2, 0, 0, 0, 1))), "E80701000200", 6, "01S07 down"},
        {"timestamp to date, midnight", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_DATE>(
             ValueBytes(Timestamp(2024, 1, 2, 0, 0, 0, 0))), "E80701000200", 6, ""},
        {"timestamp to time", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIME>(
             ValueBytes(Timestamp(2024, 1, 2, 0, 0, 0, 1))), "000000000000", 6, "01S07 down"},
        {"timestamp to time, no fraction", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIME>(
             ValueBytes(Timestamp(2024, 1, 2, 3, 4, 5, 0))), "030004000500", 6, ""},
        // TIMESTAMP to TIMESTAMP cuts to the source precision, whatever the target's.
        {"timestamp p3", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP>(
             ValueBytes(Timestamp(2024, 1, 2, 3, 4, 5, 123456789)), CTarget{.precision = 9}, SqlSource{.precision = 3}),
             OvrinTest::Hex(ValueBytes(Timestamp(2024, 1, 2, 3, 4, 5, 123000000)).data(), 16), 16, "01S07 down"},
        {"timestamp p9", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP>(
             ValueBytes(Timestamp(2024, 1, 2, 3, 4, 5, 123456789)), CTarget{.precision = 0}, SqlSource{.precision = 9}),
             OvrinTest::Hex(ValueBytes(Timestamp(2024, 1, 2, 3, 4, 5, 123456789)).data(), 16), 16, ""},
        {"timestamp p0 month 13", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP>(
             ValueBytes(Timestamp(2024, 13, 2, 3, 4, 5, 0)), CTarget{}, SqlSource{.precision = 0}),
             OvrinTest::Hex(ValueBytes(Timestamp(2024, 13, 2, 3, 4, 5, 0)).data(), 16), 16, ""},  // not validated
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // An empty expectation means that the fill of the target must still be intact, not that
        // the structure is zero.
        if (c.bytes.empty())
            EXPECT_EQ("<untouched>", TextOf(c.out.converted.buffer)) << c.what;
        else
            EXPECT_EQ(c.bytes, OvrinTest::Hex(c.out.converted.buffer)) << c.what;
        EXPECT_EQ(c.length, c.out.converted.length) << c.what;
        // Losing part of a value depends on the value and the types, not on a buffer, so the same
        // result is expected with and without a target. The text conversions differ in this.
        EXPECT_EQ(c.result, c.out.converted.result) << c.what;
        // Without a target the structure cells post the same.
        EXPECT_EQ(c.result, c.out.nullPosts) << c.what;
    }
}

// An image is copied whole or refused with 22003, with no cut form and no check of the fields. A
// refusal leaves the length at the preset capacity, 9 for a time in 9 bytes, where narrow text
// would report the size it needed.
TEST_F(DateTimeToCTest, BinaryImages)
{
    // clang-format off
    const struct
    {
        const char* what;
        CellOutcome out;
        // A time takes 2 + 2 + 2 + 4 = 10 bytes, and its fraction 0x01020304 reads "04030201". The
        // timestamp row offers 20 bytes for 16, so the trailing "ABABABAB" is the fill that must
        // survive.
        std::string bytes;  // the image written, "" when nothing is written
        long length;
        std::string result;
    } cases[] = {
        {"date 6", ConvertCell<TDW_SQL_TYPE_DATE, TDW_C_BINARY>(ValueBytes(Date(2024, 1, 2)),
             CTarget{.capacity = 6}), "E80701000200", 6, ""},
        {"date 5", ConvertCell<TDW_SQL_TYPE_DATE, TDW_C_BINARY>(ValueBytes(Date(2024, 1, 2)),
             CTarget{.capacity = 5}), "", 5, "22003 invalid"},
        // The packed time image: the fraction right behind the second.
        {"time 10", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_BINARY>(ValueBytes(Time(24, 2, 3, 0x01020304)),
             CTarget{.capacity = 10}), "18000200030004030201", 10, ""},  // hour 24 passes through
        {"time 9", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_BINARY>(ValueBytes(Time(1, 2, 3, 4)),
             CTarget{.capacity = 9}), "", 9, "22003 invalid"},
        {"time 0", ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_BINARY>(ValueBytes(Time(1, 2, 3, 4)),
             CTarget{.capacity = 0}), "", 0, "22003 invalid"},
        {"timestamp 16", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_BINARY>(
             ValueBytes(Timestamp(2024, 1, 2, 3, 4, 5, 6)), CTarget{.capacity = 20}),
             "E8070100020003000400050006000000ABABABAB", 16, ""},
        {"timestamp 15", ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_BINARY>(
             ValueBytes(Timestamp(2024, 1, 2, 3, 4, 5, 6)), CTarget{.capacity = 15}), "", 15, "22003 invalid"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The row with capacity 0 has no bytes that could show the fill, so an empty buffer also
        // counts as nothing written.
        if (c.bytes.empty())
            EXPECT_TRUE(c.out.converted.buffer.empty() || "<untouched>" == TextOf(c.out.converted.buffer)) << c.what;
        else
            EXPECT_EQ(c.bytes, OvrinTest::Hex(c.out.converted.buffer)) << c.what;
        EXPECT_EQ(c.length, c.out.converted.length) << c.what;
        EXPECT_EQ(c.result, c.out.converted.result) << c.what;
        // The capacity is checked even without a target, so 22003 is expected in both runs, unlike
        // for text.
        EXPECT_EQ(c.result, c.out.nullPosts) << c.what;
        EXPECT_EQ(c.length, c.out.nullLength) << c.what;
    }
}

/// The keep-zero-fraction flags: the SQL description's flags source first, then the builder's argument, whose
/// answer wins; each source type asks its own flag.
TEST_F(DateTimeToCTest, ZeroFractionFlags)
{
    // The two zero-fraction flags can be switched one by one. The other three answer true, so a
    // converter that asked one of them instead would show a fraction while both switches are off.
    struct OneFlag : IConversionFlagsSource
    {
        bool time = false;
        bool timestamp = false;
        bool ShouldNumericToStringKeepLeadingZero() const override { return true; }
        bool ShouldNumericToStringTruncateZero() const override { return true; }
        bool IsPaddingIntervalLeadingField() const override { return true; }
        bool IsKeepTimestampZeroFraction() const override { return timestamp; }
        bool IsKeepTimeZeroFraction() const override { return time; }
    };
    // Both sources start with their switches off, which gives the first expectation its plain
    // text.
    OneFlag metadataFlags;
    OneFlag argument;
    // The factory refers to this object and does not copy its answers: switching
    // metadataFlags.time later changes the next conversion.
    m_sqlFactory.AssociateConversionFlagsSource(metadataFlags);
    const TDWTime time = Time(1, 2, 3, 0);
    const TDWTimestamp stamp = Timestamp(2024, 1, 2, 3, 4, 5, 0);
    // Converts anew on each call, so the text follows the switches as they stand at that moment.
    auto timeText = [&](IConversionFlagsSource* in_flags)
    {
        return TextOf(ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_CHAR>(ValueBytes(time), CTarget{.capacity = 32},
                                                                 SqlSource{.precision = 2}, in_flags)
                          .converted.buffer);
    };
    auto stampText = [&](IConversionFlagsSource* in_flags)
    {
        return TextOf(ConvertCell<TDW_SQL_TYPE_TIMESTAMP, TDW_C_CHAR>(ValueBytes(stamp), CTarget{.capacity = 32},
                                                                      SqlSource{.precision = 2}, in_flags)
                          .converted.buffer);
    };
    EXPECT_EQ("01:02:03", timeText(nullptr));
    metadataFlags.time = true;
    EXPECT_EQ("01:02:03.00", timeText(nullptr));          // the description's source
    // The argument says no while the description's source says yes. The zeros vanish, so the two
    // answers are not combined.
    EXPECT_EQ("01:02:03", timeText(&argument));           // the argument wins
    EXPECT_EQ("2024-01-02 03:04:05", stampText(nullptr)); // the timestamp flag is another one
    // The opposite case: here only the argument says yes, and the zeros appear.
    argument.timestamp = true;
    EXPECT_EQ("2024-01-02 03:04:05.00", stampText(&argument));
    // The flag is read when the converter is built; a later change does not reach it.
    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_TYPE_TIME);
    AutoPtr<SqlCTypeMetadata> targetType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    // Built by hand with no flags argument while metadataFlags.time is still true, so that the
    // switch can change between building and reading. ConvertCell does both in one call and could
    // not show this.
    const SqlToCFunctor<TDW_SQL_TYPE_TIME, TDW_C_CHAR> functor(SqlToCBuildContext(*sourceType, *targetType, nullptr));
    metadataFlags.time = false;
    EXPECT_TRUE(functor.state.keepZeroFraction);
    // The factory must not keep pointing at metadataFlags, which ends with this function; the
    // fixture's own source takes its place.
    m_sqlFactory.AssociateConversionFlagsSource(m_setFlags);
}

/// Civil date of a day count since 1970-01-01 (proleptic Gregorian), independent of the C library.
void CivilFromDays(long long in_days, int& out_year, unsigned& out_month, unsigned& out_day)
{
    // Moves day 0 to 1 March of year 0. With years that begin in March the leap day comes last, so
    // the month lengths before it never shift. For 1970-01-01 the sum is 719468.
    in_days += 719468;
    // Divides into 400-year cycles of 146097 days, rounding down. Plain division would round a
    // negative count toward zero and leave a negative remainder for the unsigned cast below. Day
    // 719468 falls in cycle 4.
    const long long era = (in_days >= 0 ? in_days : in_days - 146096) / 146097;
    // Between 0 and 146096, so the cast loses nothing; 135080 in the example.
    const unsigned dayOfEra = static_cast<unsigned>(in_days - era * 146097);
    // Takes the leap days out before dividing by 365, which gives 0 to 399. The last term matters
    // only on the final day of a cycle: 146096 would otherwise give year 400. The example gives
    // 369.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    // Days since 1 March, 0 to 365; 306 in the example.
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months since March, from the 153 days that five months in a row from March take: (5 * 306 +
    // 2) / 153 = 10, which is January.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    // Subtracts the days of the months before this one: 306 - 306 + 1 = 1.
    out_day = dayOfYear - (153 * mp + 2) / 5 + 1;
    out_month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next civil
    // year: 369 + 4 * 400 + 1 = 1970.
    out_year = static_cast<int>(yearOfEra + era * 400 + (out_month <= 2 ? 1 : 0));
}

/// The date at a clock reading in the zone named by TZ: UTC and Pacific/Kiritimati (UTC+14, no daylight saving)
/// by arithmetic; any other zone through the C library.
std::string ExpectedLocalDate(std::time_t in_now)
{
    // May be null when TZ is not set, which the branch below tests before any comparison.
    const char* zone = std::getenv("TZ");
    long long offset = 0;
    if (zone && std::string(zone) == "Pacific/Kiritimati")
        offset = 14 * 3600;
    else if (!zone || (std::string(zone) != "UTC" && std::string(zone) != "UTC0"))
    {
        std::tm local{};
        localtime_r(&in_now, &local);
        char text[48];
        // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        return text;
    }
    // Shifting the clock first turns a local date into a UTC one: 10:00 UTC plus 14 hours is
    // already midnight of the next day.
    const long long seconds = static_cast<long long>(in_now) + offset;
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // Rounds down before 1970 as well: second -1 gives (-1 - 86399) / 86400 = -1, the last day of
    // 1969, where plain division would give day 0.
    CivilFromDays(seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400, year, month, day);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
    return text;
}

/// TIME to C TIMESTAMP takes today's local date (run under TZ=UTC and TZ=Pacific/Kiritimati as well) and cuts the
/// fraction to the target precision, clamped to 0..9.
TEST_F(DateTimeToCTest, TimeToTimestampTakesTodaysLocalDate)
{
    // clang-format off
    const struct
    {
        std::uint32_t fraction;
        std::optional<short> targetPrecision; // unset: the C default, 6
        // The fraction after the cut, still in billionths: 123456789 at 6 digits keeps 123456000,
        // and the lost 789 posts 01S07. The second row loses nothing and posts nothing.
        std::uint32_t stored;
        std::string result;
    } cases[] = {
        {123456789, std::nullopt, 123456000, "01S07 down"},
        {123456000, std::nullopt, 123456000, ""},
        {123456789, 9, 123456789, ""},
        {123456789, 12, 123456789, ""},             // beyond 9: as 9
        {123456789, -1, 0, "01S07 down"},           // below 0: as 0
        {123456789, 0, 0, "01S07 down"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The clock is read on both sides of the conversion because midnight may pass in between;
        // the date may then match either reading.
        const std::time_t before = std::time(nullptr);
        const CellOutcome out = ConvertCell<TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP>(
            ValueBytes(Time(24, 0, 0, c.fraction)), CTarget{.precision = c.targetPrecision});
        const std::time_t after = std::time(nullptr);
        SQL_TIMESTAMP_STRUCT value;
        // Stops the test on a wrong size, since the copy below would otherwise read past the
        // buffer.
        ASSERT_EQ(sizeof value, out.converted.buffer.size());
        // Copied out because a byte buffer promises neither the alignment nor the type of the
        // structure.
        std::memcpy(&value, out.converted.buffer.data(), sizeof value);
        char date[48];
        std::snprintf(date, sizeof date, "%04d-%02u-%02u", value.year, value.month, value.day);
        EXPECT_TRUE(ExpectedLocalDate(before) == date || ExpectedLocalDate(after) == date) << date;
        EXPECT_EQ(24u, value.hour) << "the time is not validated";
        EXPECT_EQ(0u, value.minute);
        EXPECT_EQ(c.stored, value.fraction) << c.fraction;
        EXPECT_EQ(16, out.converted.length);
        EXPECT_EQ(c.result, out.converted.result) << c.fraction;
        // The fraction is cut by the precision alone, so the same post is expected without a
        // target.
        EXPECT_EQ(c.result, out.nullPosts) << c.fraction;
    }
}

/// Every date of the reference vectors (Python's datetime; years below 1 by their astronomical year) as text.
TEST_F(DateTimeToCTest, DateTextAgreesWithTheReferenceVectors)
{
    std::ifstream in(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/datetime_vectors.txt"));
    // Without the file the loop would check nothing, so the test ends here and names what it
    // looked for.
    ASSERT_TRUE(in.good()) << "vectors/datetime_vectors.txt";
    std::string line;
    int checked = 0;
    while (std::getline(in, line))
    {
        // Searching backwards from position 0 can match only at the start, so this keeps the lines
        // that begin with D and a tab.
        if (line.rfind("D\t", 0) != 0)
            continue;
        std::istringstream fields(line.substr(2));
        int year = 0;
        unsigned month = 0;
        unsigned day = 0;
        int valid = 0;
        std::string text;
        // Extraction skips the tabs between the columns: year, month, day, 1 for a valid date, and
        // the text.
        fields >> year >> month >> day >> valid >> text;
        // A year outside 16 bits would wrap in the cast below and test another date: 32768 would
        // become -32768.
        if (year < -32768 || year > 32767)
            continue;
        // Room for a sign, a four-digit year, month and day with their dashes, 11 characters, and
        // the terminator.
        char buffer[12];
        // Starts as the capacity, as in the other tests, and is set again for each line.
        long length = sizeof buffer;
        // A new listener per line, so Joined holds the posts of this date alone.
        OvrinTest::RecordingConversionListener listener;
        const bool converted = DateTimeTypesConversion::ConvertDateToChar(
            static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day), buffer,
            length, listener, true);
        EXPECT_EQ(1 == valid, converted) << line;
        // The buffer is read only after a success, since a refused date leaves it uninitialised;
        // "-" stands in on both sides for that case.
        EXPECT_EQ(1 == valid ? text : std::string("-"), converted ? std::string(buffer) : std::string("-")) << line;
        EXPECT_EQ(1 == valid ? "" : "22008", listener.Joined()) << line;
        ++checked;
    }
    // Guards against a file that opens but has few or no matching lines, which would pass without
    // testing much.
    EXPECT_GT(checked, 1000);
}
} // namespace
