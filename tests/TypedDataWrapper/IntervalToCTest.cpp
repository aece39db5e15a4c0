// Interval values to C text and wide text: the field text, its padding, the cut of the kinds with seconds, the
// buffer errors, the fields wider than their places, and the driver-manager encoding captured at build time.
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CellOutcome;
using OvrinTest::CTarget;
using OvrinTest::SqlSource;
using OvrinTest::TextOf;
using OvrinTest::ValueBytes;

// The sign travels apart from the magnitude, so a test can build -0 as Single(0, true), and
// -2147483648 from the unsigned 2147483648. The result is the raw image of the structure, eight
// bytes long, which is the source length that the direct functor calls below pass.
std::string Single(std::uint32_t in_value, bool in_negative = false)
{
    TDWSingleFieldInterval value;
    value.Value = in_value;
    value.IsNegative = in_negative;
    return ValueBytes(value);
}

// The fields go in as given, without carrying or range checks. YearMonth(3, 100) therefore stays
// year 3, month 100, which the text tests need to reach the error for a later field wider than two
// digits.
std::string YearMonth(std::uint32_t in_year, std::uint32_t in_month, bool in_negative = false)
{
    TDWYearMonthInterval value;
    value.Year = in_year;
    value.Month = in_month;
    value.IsNegative = in_negative;
    return ValueBytes(value);
}

// An hour beyond 23 is stored unchanged. DayHour(2, 30) is one of the inputs that show the
// conversion testing the width of a field, not its calendar range.
std::string DayHour(std::uint32_t in_day, std::uint32_t in_hour, bool in_negative = false)
{
    TDWDayHourInterval value;
    value.Day = in_day;
    value.Hour = in_hour;
    value.IsNegative = in_negative;
    return ValueBytes(value);
}

// The fraction is a plain count of units whose size comes from the source precision given
// elsewhere. A fraction of 5 reads as .005 at precision 3, so a row must pair this call with the
// right SqlSource precision.
std::string DaySecond(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute, std::uint32_t in_second,
                      std::uint32_t in_fraction, bool in_negative = false)
{
    TDWDaySecondInterval value;
    value.Day = in_day;
    value.Hour = in_hour;
    value.Minute = in_minute;
    value.Second = in_second;
    value.Fraction = in_fraction;
    value.IsNegative = in_negative;
    return ValueBytes(value);
}

// As with DaySecond, the fraction has no scale of its own: Second(7, 50) is 7.50 at precision 2,
// and Second(2, 5) is 2.005 at precision 3. A fraction with more digits than the precision is
// accepted here so that the error rows can be built.
std::string Second(std::uint32_t in_second, std::uint32_t in_fraction, bool in_negative = false)
{
    TDWSecondInterval value;
    value.Second = in_second;
    value.Fraction = in_fraction;
    value.IsNegative = in_negative;
    return ValueBytes(value);
}

/// Wide text read back as ASCII: the first byte of each unit, up to a zero unit.
std::string NarrowedOf(const std::vector<unsigned char>& in_buffer, std::size_t in_unit)
{
    // The emptiness test must come first because the first byte is read next. A single fill byte
    // at the front is enough to call the buffer untouched, since the ASCII text expected here
    // can't begin with it.
    if (!in_buffer.empty() && OvrinTest::GuardedBuffer::FILL == in_buffer[0])
        return "<untouched>";
    std::string text;
    // Only whole units are read. A capacity of 9 with two-byte units gives four units, and the odd
    // last byte is ignored.
    for (std::size_t i = 0; i + in_unit <= in_buffer.size(); i += in_unit)
    {
        // Looking at the first byte alone works because the encodings used are little-endian and
        // the text is ASCII: '3' is 33 00 in UTF-16LE. In a big-endian encoding the first byte
        // would be zero and the text would look empty.
        if (0 == in_buffer[i])
            return text;
        text.push_back(static_cast<char>(in_buffer[i]));
    }
    // The characters read so far stay in the result, so a failed comparison shows both the missing
    // terminator and what was written.
    return text + "<no terminator>";
}

// Adds to the shared conversion fixture the two things interval text depends on besides its
// descriptions: a padding flags source and the process-wide driver-manager encoding.
class IntervalToCTest : public OvrinTest::SqlToCConversionTest
{
protected:
    // The pointers refer to members of the fixture, so they stay valid for the whole test and the
    // receiver must not delete them.
    IConversionFlagsSource* Pad(bool in_pad) { return in_pad ? &m_padFlags : &m_noPadFlags; }

    /// Runs a cell's conversion with the driver-manager encoding set for its build.
    template <typename Run> CellOutcome WithDriverManagerEncoding(EncodingType in_encoding, Run&& in_run)
    {
        // The encoding is a static shared by the whole process. It is put back before the outcome
        // is returned, so the next row of a table, and later tests, start from the value that was
        // there before.
        const EncodingType saved = ovrin_wstring::s_driverManagerEncoding;
        ovrin_wstring::s_driverManagerEncoding = in_encoding;
        // The callable has to do both the build and the conversion in here, while the encoding is
        // set. An outcome computed by the caller and passed in would have used the old encoding.
        const CellOutcome outcome = in_run();
        ovrin_wstring::s_driverManagerEncoding = saved;
        return outcome;
    }

    OvrinTest::FixedConversionFlags m_padFlags{true};
    OvrinTest::FixedConversionFlags m_noPadFlags{false};
};

// The conversions run while the table is initialised, and the loop only compares. The leading
// field has room for its precision in digits plus one character for a sign. At precision 2, 100
// fits because it is positive and uses the sign's place, while -100 and 1000 need four characters
// and fail with 22015.
TEST_F(IntervalToCTest, Text)
{
    const SqlSource lp2{.leadingPrecision = 2};
    const SqlSource lp2fp3{.precision = 3, .leadingPrecision = 2};
    // The capacity counts the terminator: "3-07" has four characters and needs 5 bytes, so
    // capacity 5 succeeds and capacity 4 fails.
    const CTarget b10{.capacity = 10};
    // clang-format off
    const struct
    {
        const char* what;
        CellOutcome out;
        // A cut may remove fraction digits and, with the last of them, the point. "1 02:03:04.005"
        // has 14 characters. Capacity 12 leaves room for 11, which would end in the point, so the
        // point goes too and the text matches that of capacity 11. Capacity 10 would cut into the
        // seconds, so nothing is written.
        std::string text;
        // After a cut this is the length of the full text, not of the part written: capacity 12
        // holds 10 characters but reports 14. When nothing is written, the rows expect the
        // capacity.
        long length;
        // Either empty or an SQLSTATE with its direction. A cut moves the value toward zero, so a
        // positive interval reports "down" and a negative one "up".
        std::string result;
        // Without a target there is no room to run out of, so the rows that fail or cut for lack
        // of space still give the full length here, such as 14 for capacity 4. The 22015 rows keep
        // the capacity, because no valid text exists to measure.
        long nullLength; // reported without a target (nothing posted then, but 22015)
    } cases[] = {
        {"day 5", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_CHAR>(Single(5), b10, lp2, Pad(false)), "5", 1, "", 1},
        {"day 5 padded", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_CHAR>(Single(5), b10, lp2, Pad(true)), "05", 2, "", 2},
        {"day -5 padded", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_CHAR>(Single(5, true), b10, lp2, Pad(true)),
             "-05", 3, "", 3},
        {"day 100: one digit more", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_CHAR>(Single(100), b10, lp2, Pad(true)),
             "100", 3, "", 3},
        {"day 100 unpadded", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_CHAR>(Single(100), b10, lp2, Pad(false)),
             "100", 3, "", 3},
        // Beyond the leading field's place: 22015, nothing written, the length at the capacity.
        {"day -100", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_CHAR>(Single(100, true), b10, lp2, Pad(false)),
             "<untouched>", 10, "22015 invalid", 10},
        {"day 1000", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_CHAR>(Single(1000), b10, lp2, Pad(true)),
             "<untouched>", 10, "22015 invalid", 10},
        {"day 1000 unpadded", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_CHAR>(Single(1000), b10, lp2, Pad(false)),
             "<untouched>", 10, "22015 invalid", 10},
        {"day 0 lp 0", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_CHAR>(Single(0), b10, SqlSource{.leadingPrecision = 0}),
             "0", 1, "", 1},
        {"year to month", ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_CHAR>(YearMonth(3, 7), b10, lp2),
             "3-07", 4, "", 4},
        {"year to month -", ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_CHAR>(YearMonth(3, 7, true), b10, lp2),
             "-3-07", 5, "", 5},
        {"year to month padded", ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_CHAR>(YearMonth(3, 7), b10, lp2,
             Pad(true)), "03-07", 5, "", 5},
        {"year to month B 5", ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_CHAR>(YearMonth(3, 7),
             CTarget{.capacity = 5}, lp2), "3-07", 4, "", 4},
        {"year to month B 4", ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_CHAR>(YearMonth(3, 7),
             CTarget{.capacity = 4}, lp2), "<untouched>", 4, "22003 invalid", 4},
        {"month 100 later field", ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_CHAR>(YearMonth(3, 100), b10,
             lp2), "<untouched>", 10, "22015 invalid", 10},
        {"day to hour -", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_C_CHAR>(DayHour(2, 5, true), b10, lp2),
             "-2 05", 5, "", 5},
        {"hour 30 not checked", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_C_CHAR>(DayHour(2, 30), b10, lp2),
             "2 30", 4, "", 4},
        {"day to second", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_CHAR>(DaySecond(1, 2, 3, 4, 5),
             CTarget{.capacity = 15}, lp2fp3), "1 02:03:04.005", 14, "", 14},
        {"day to second fp 0", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_CHAR>(DaySecond(1, 2, 3, 4, 0),
             CTarget{.capacity = 15}, SqlSource{.precision = 0, .leadingPrecision = 2}), "1 02:03:04", 10, "", 10},
        {"fp 0 ignores the fraction", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_CHAR>(Second(7, 12345), b10,
             SqlSource{.precision = 0, .leadingPrecision = 2}), "7", 1, "", 1},
        {"second 7.50", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_CHAR>(Second(7, 50), b10,
             SqlSource{.precision = 2, .leadingPrecision = 2}), "7.50", 4, "", 4},
        {"second fraction too long", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_CHAR>(Second(7, 500), b10,
             SqlSource{.precision = 2, .leadingPrecision = 2}), "<untouched>", 10, "22015 invalid", 10},
        // The cut of the kinds with seconds: only within the fraction, never leaving a bare point.
        {"cut B 14", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_CHAR>(DaySecond(1, 2, 3, 4, 5),
             CTarget{.capacity = 14}, lp2fp3), "1 02:03:04.00", 14, "01S07 down", 14},
        {"cut negative", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_CHAR>(DaySecond(1, 2, 3, 4, 5, true),
             CTarget{.capacity = 15}, lp2fp3), "-1 02:03:04.00", 15, "01S07 up", 15},
        {"cut B 12", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_CHAR>(DaySecond(1, 2, 3, 4, 5),
             CTarget{.capacity = 12}, lp2fp3), "1 02:03:04", 14, "01S07 down", 14},
        {"cut B 11", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_CHAR>(DaySecond(1, 2, 3, 4, 5),
             CTarget{.capacity = 11}, lp2fp3), "1 02:03:04", 14, "01S07 down", 14},
        {"no cut before the point", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_CHAR>(DaySecond(1, 2, 3, 4, 5),
             CTarget{.capacity = 10}, lp2fp3), "<untouched>", 10, "22003 invalid", 14},
        {"B 4", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_CHAR>(DaySecond(1, 2, 3, 4, 5),
             CTarget{.capacity = 4}, lp2fp3), "<untouched>", 4, "22003 invalid", 14},
        {"B 3 lp 2", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_CHAR>(DaySecond(1, 2, 3, 4, 5),
             CTarget{.capacity = 3}, lp2fp3), "<untouched>", 3, "22003 invalid", 14},
        {"B at most lp + 1", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_CHAR>(Second(7, 50), CTarget{.capacity = 3},
             SqlSource{.precision = 2, .leadingPrecision = 2}), "<untouched>", 3, "22003 invalid", 4},
        {"minute 75 not checked", ConvertCell<TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_C_CHAR>(
             ValueBytes(TDWHourSecondInterval{1, 75, 3, 0, false, {}}), b10,
             SqlSource{.precision = 0, .leadingPrecision = 2}), "1:75:03", 7, "", 7},
        {"minute 100", ConvertCell<TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_C_CHAR>(
             ValueBytes(TDWHourSecondInterval{1, 100, 3, 0, false, {}}), b10,
             SqlSource{.precision = 0, .leadingPrecision = 2}), "<untouched>", 10, "22015 invalid", 10},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.text, TextOf(c.out.converted.buffer)) << c.what;
        EXPECT_EQ(c.length, c.out.converted.length) << c.what;
        EXPECT_EQ(c.result, c.out.converted.result) << c.what;
        EXPECT_EQ(c.nullLength, c.out.nullLength) << c.what;
        // 22015 depends on the value alone, so it is expected with and without a target. The cut
        // and the 22003 of a short buffer depend on the room, so a call without a target must stay
        // silent about them.
        EXPECT_EQ("22015 invalid" == c.result ? c.result : "", c.out.nullPosts) << c.what;
    }
}

// Capacities and lengths are in bytes while the text needs whole units and a terminator of one
// unit. "3-07" in UTF-16 takes 8 bytes plus 2, so capacity 10 holds it and 9 does not. "7.50" in
// UTF-32 is 16 bytes plus 4; capacity 16 holds three characters and the terminator, giving "7.5"
// with 01S07.
TEST_F(IntervalToCTest, WideText)
{
    const SqlSource lp2{.leadingPrecision = 2};
    const SqlSource fp2{.precision = 2, .leadingPrecision = 2};
    // clang-format off
    const struct
    {
        const char* what;
        // Must match the encoding set in the same row, 2 for UTF-16 and 4 for UTF-32, because
        // NarrowedOf steps through the buffer by it.
        std::size_t unit;
        CellOutcome out;
        std::string text;
        // On a short buffer the two families differ. Year to month reports the bytes of the full
        // text, 8 even at capacity 4, while the kinds with seconds report the capacity, 4 or 3 in
        // these rows.
        long length;
        // Comparing the joined posts rather than a final result also catches an error that is
        // posted twice, which matters where more than one test of the room fails for the same
        // value.
        std::string posts; // every post, in order
    } cases[] = {
        {"year to month B 10", 2, WithDriverManagerEncoding(ENC_UTF_16LE, [&] {
             return ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_WCHAR>(YearMonth(3, 7), CTarget{.capacity = 10},
                                                                            lp2); }), "3-07", 8, ""},
        {"year to month B 9", 2, WithDriverManagerEncoding(ENC_UTF_16LE, [&] {
             return ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_WCHAR>(YearMonth(3, 7), CTarget{.capacity = 9},
                                                                            lp2); }), "<untouched>", 8, "22003 invalid"},
        {"year to month B 4", 2, WithDriverManagerEncoding(ENC_UTF_16LE, [&] {
             return ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_WCHAR>(YearMonth(3, 7), CTarget{.capacity = 4},
                                                                            lp2); }), "<untouched>", 8,
             "22003 invalid"}, // one result, not one per test of the room
        {"second B 20", 4, WithDriverManagerEncoding(ENC_UTF_32LE, [&] {
             return ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_WCHAR>(Second(7, 50), CTarget{.capacity = 20}, fp2); }),
             "7.50", 16, ""},
        {"second B 16", 4, WithDriverManagerEncoding(ENC_UTF_32LE, [&] {
             return ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_WCHAR>(Second(7, 50), CTarget{.capacity = 16}, fp2); }),
             "7.5", 16, "01S07 down"},
        {"second B 4", 4, WithDriverManagerEncoding(ENC_UTF_32LE, [&] {
             return ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_WCHAR>(Second(7, 50), CTarget{.capacity = 4}, fp2); }),
             "<untouched>", 4, "22003 invalid"},
        {"second B 3", 4, WithDriverManagerEncoding(ENC_UTF_32LE, [&] {
             return ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_WCHAR>(Second(7, 50), CTarget{.capacity = 3}, fp2); }),
             "<untouched>", 3, "22003 invalid"},
        {"day to second UTF-16", 2, WithDriverManagerEncoding(ENC_UTF_16LE, [&] {
             return ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_WCHAR>(DaySecond(1, 2, 3, 4, 5, true),
                 CTarget{.capacity = 30}, SqlSource{.precision = 3, .leadingPrecision = 2}); }),
             "-1 02:03:04.00", 30, "01S07 up"},
        {"day wider than its place", 2, WithDriverManagerEncoding(ENC_UTF_16LE, [&] {
             return ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_WCHAR>(Single(1000), CTarget{.capacity = 30}, lp2); }),
             "<untouched>", 30, "22015 invalid"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.text, NarrowedOf(c.out.converted.buffer, c.unit)) << c.what;
        EXPECT_EQ(c.length, c.out.converted.length) << c.what;
        EXPECT_EQ(c.posts, c.out.posts) << c.what;
        // The rule of the narrow text holds here too: a day wider than its place is reported
        // without a target, a lack of room is not.
        EXPECT_EQ("22015 invalid" == c.posts ? c.posts : "", c.out.nullPosts) << c.what;
    }
}

/// The WCHAR cells take the driver-manager encoding when they are built, not the C description's encoding; a later
/// change of it does not reach a converter already made.
TEST_F(IntervalToCTest, WideTextKeepsTheEncodingOfItsBuild)
{
    const EncodingType saved = ovrin_wstring::s_driverManagerEncoding;
    // Three settings are kept apart on purpose. The build sees UTF-32, the C description below
    // says UTF-16, and the static becomes UTF-16 again before the call. Four-byte units in the
    // output can then only come from the value present at the build.
    ovrin_wstring::s_driverManagerEncoding = ENC_UTF_32LE;
    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_INTERVAL_DAY);
    sourceType->SetIntervalPrecision(2);
    AutoPtr<SqlCTypeMetadata> targetType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_WCHAR);
    targetType->SetEncoding(ENC_UTF_16LE);
    targetType->SetOctetLength(64);
    typedef SqlToCFunctor<TDW_SQL_INTERVAL_DAY, TDW_C_WCHAR> Functor;
    // This is the moment the encoding is captured. Moving the build below the next assignment
    // would make the test expect the wrong unit size.
    const Functor functor = MakeSqlToCFunctor<Functor>(SqlToCBuildContext(*sourceType, *targetType, nullptr));
    ovrin_wstring::s_driverManagerEncoding = ENC_UTF_16LE;
    // The string must outlive the call, since the functor gets only a pointer to its bytes.
    const std::string value = Single(42);
    unsigned char target[64] = {};
    long length = 64;
    OvrinTest::RecordingConversionListener listener;
    // The 8 is the size of the single-field image. The length goes in as 64 and comes back as the
    // bytes of text. The last argument is the padding flag for this call.
    functor(value.data(), 8, target, length, listener, false);
    // Restored before the expectations, so nothing after the conversion runs under the changed
    // static.
    ovrin_wstring::s_driverManagerEncoding = saved;
    // Two characters of four bytes, terminator not counted. Had the functor read the static or the
    // description at the call, this would be 4.
    EXPECT_EQ(8, length);
    EXPECT_EQ("34000000320000000000000000000000", OvrinTest::Hex(target, 16)); // "42" in UTF-32LE
    EXPECT_EQ("", listener.Joined());
}

/// The padding flag: the SQL description's flags source, replaced by the builder's argument; the call's extra
/// argument is what the converters pass and what a bulk caller may pass itself.
TEST_F(IntervalToCTest, PaddingFlag)
{
    // Leading precision 4 makes the flag visible: hour 7 is "7" unpadded and "0007" padded. A null
    // argument leaves the choice to the flags source associated with the SQL factory.
    auto text = [&](IConversionFlagsSource* in_argument)
    {
        return TextOf(ConvertCell<TDW_SQL_INTERVAL_HOUR, TDW_C_CHAR>(Single(7), CTarget{.capacity = 16},
                                                                     SqlSource{.leadingPrecision = 4}, in_argument)
                          .converted.buffer);
    };
    // Must come before the first association, because it checks the default when neither the
    // factory nor the argument supplies a source.
    EXPECT_EQ("7", text(nullptr));
    m_sqlFactory.AssociateConversionFlagsSource(m_padFlags);
    EXPECT_EQ("0007", text(nullptr));
    // The factory still holds the padding source here, so "7" shows that the argument wins. The
    // last check of this group proves the same in the other direction, with the factory set to no
    // padding.
    EXPECT_EQ("7", text(Pad(false)));
    m_sqlFactory.AssociateConversionFlagsSource(m_noPadFlags);
    EXPECT_EQ("0007", text(Pad(true)));

    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_INTERVAL_HOUR);
    sourceType->SetIntervalPrecision(4);
    AutoPtr<SqlCTypeMetadata> targetType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    targetType->SetOctetLength(16);
    typedef SqlToCFunctor<TDW_SQL_INTERVAL_HOUR, TDW_C_CHAR> Functor;
    // The flag is read from the source during the build and kept as the functor's extra argument.
    const Functor functor = MakeSqlToCFunctor<Functor>(SqlToCBuildContext(*sourceType, *targetType, Pad(true)));
    EXPECT_TRUE(functor.GetExtraArgument());
    const std::string value = Single(7, true);
    char target[16] = {};
    long length = 16;
    OvrinTest::RecordingConversionListener listener;
    // The call passes false although the functor was built with true. The flag given to the call
    // decides, so the text is "-7" and not "-0007". A caller that wants the built-in choice has to
    // pass GetExtraArgument() itself.
    functor(value.data(), 8, target, length, listener, false);
    EXPECT_EQ("-7", std::string(target));
    EXPECT_EQ(2, length);
}

/// The field text of every kind at the widest values its places take, and one beyond each place.
TEST_F(IntervalToCTest, FieldTextOfEveryKind)
{
    // Walks the production table, so a kind added to it is checked here too. The separators are
    // worked out again below, apart from the code under test, so a new kind with another separator
    // also needs a change there.
    for (const IntervalKindTraits& kind : INTERVAL_KINDS)
    {
        IntervalFields value;
        // Nine digits fill a leading precision of 9 exactly, and the minus sign takes the one
        // extra place. The following fields get two digits and the fraction nine, so every place
        // is full and padding has nothing to add.
        value.fields[0] = 999999999;
        for (unsigned i = 1; i <= kind.followingFields; ++i)
            value.fields[i] = 99;
        value.fraction = 999999999;
        value.isNegative = true;
        // One buffer serves all the calls for a kind, so the constant has to cover the widest
        // text, a negative day to second with nine leading and nine fraction digits.
        char text[INTERVAL_FIELD_TEXT_CAPACITY];
        const std::size_t length = WriteIntervalFieldText(kind, value, 9, 9, true, text);
        // The first separator is a space after a day and a hyphen in year to month. All others are
        // colons, so day to second becomes "-999999999 99:99:99.999999999".
        std::string expected = "-999999999";
        for (unsigned i = 1; i <= kind.followingFields; ++i)
            expected += std::string(1 == i && (TDW_SQL_INTERVAL_DAY_TO_HOUR == kind.sqlType ||
                                               TDW_SQL_INTERVAL_DAY_TO_MINUTE == kind.sqlType ||
                                               TDW_SQL_INTERVAL_DAY_TO_SECOND == kind.sqlType)
                                        ? " "
                                    : TDW_SQL_INTERVAL_YEAR_TO_MONTH == kind.sqlType ? "-"
                                                                                     : ":") +
                        "99";
        if (kind.hasSeconds)
            expected += ".999999999";
        // The text is built from the returned length and does not rely on a terminator in the
        // buffer.
        EXPECT_EQ(expected, std::string(text, length)) << kind.sqlType;
        value.fields[0] = 4294967295u; // ten digits: one more than 9, so positive only
        // A return of 0 is the writer's sign that a field doesn't fit. Ten digits and a minus make
        // eleven characters for a place of ten.
        EXPECT_EQ(0u, WriteIntervalFieldText(kind, value, 9, 9, false, text)) << kind.sqlType;
        value.isNegative = false;
        // The tenth digit takes the place the minus had, so the size equals that of the negative
        // nine-digit text although the characters differ.
        EXPECT_EQ(expected.size(), WriteIntervalFieldText(kind, value, 9, 9, false, text)) << kind.sqlType;
        // In a kind with a single field this index would be 0, and 100 would overwrite the leading
        // field with a value that fits, so such kinds are skipped.
        if (kind.followingFields > 0)
        {
            // Three digits in a place of two. The leading field is positive and fits at this
            // point, so the 0 expected next can only come from this field.
            value.fields[kind.followingFields] = 100;
            EXPECT_EQ(0u, WriteIntervalFieldText(kind, value, 9, 9, false, text)) << kind.sqlType;
        }
    }
}

/// A C interval structure as "type sign f0 f1 f2 f3 f4".
std::string StructureOf(const std::vector<unsigned char>& in_buffer)
{
    // Guards the copy below, which reads a full structure from the buffer.
    if (in_buffer.size() != sizeof(SQL_INTERVAL_STRUCT))
        return "<size>";
    SQL_INTERVAL_STRUCT value;
    // The buffer is a plain byte array, so the structure is copied out rather than read through a
    // cast pointer, which avoids alignment and aliasing trouble.
    std::memcpy(&value, in_buffer.data(), sizeof value);
    // The type takes bytes 0 to 3 and the sign bytes 4 and 5, so 6 and 7 are padding before the
    // fields. The fixture fills the buffer with a non-zero byte, so zeros here mean the converter
    // cleared them.
    if (0 != (in_buffer[6] | in_buffer[7]))
        return "<padding not cleared>";
    // The union is read as five raw integers whatever the type. Year or day shows up in the first,
    // month or hour in the second, and a field left unset by the converter would show up as
    // leftover fill.
    std::uint32_t fields[5];
    std::memcpy(fields, &value.intval, sizeof fields);
    std::string text = std::to_string(value.interval_type) + " " + std::to_string(value.interval_sign);
    for (std::uint32_t field : fields)
        text += " " + std::to_string(field);
    return text;
}

// The value is regrouped into the fields of the target, and what is smaller than its last field is
// dropped with 01S07. 90061 seconds are 1 day, 1 hour, 1 minute and 1 second, so day to minute
// loses a second, while 90060 converts exactly.
TEST_F(IntervalToCTest, IntervalsOfTheirFamily)
{
    // Here the precision belongs to the C target. In the text tests the constant of the same name
    // describes the SQL source.
    const CTarget lp2{.leadingPrecision = 2};
    // clang-format off
    const struct
    {
        const char* what;
        CellOutcome out;
        // A leading field too wide for its precision is still written in full beside the 22015:
        // year 9 gives 108 months at precision 2. Only a value beyond 32 bits changes, so 50000
        // days, or 4320000000 seconds, become 4294967295.
        std::string structure; // type sign and the five fields
        // At most one post a value, with the width error taking precedence over a loss of smaller
        // fields. The fraction is cut to the target precision, which is held between 0 and 9. From
        // precision 6 to 3, 123456 becomes 123 with 01S07, while 123000 loses nothing and posts
        // nothing.
        std::string posts;     // every post, in order
    } cases[] = {
        {"day to hour to day", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY>(DayHour(3, 5), lp2),
             "3 0 3 0 0 0 0", "01S07 down"},
        {"negative", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY>(DayHour(3, 5, true), lp2),
             "3 1 3 0 0 0 0", "01S07 up"},
        {"day 100 lp 2", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_INTERVAL_DAY>(Single(100), lp2),
             "3 0 100 0 0 0 0", "22015 large"},
        {"day -100 lp 2", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_INTERVAL_DAY>(Single(100, true), lp2),
             "3 1 100 0 0 0 0", "22015 small"},
        {"day 99", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_INTERVAL_DAY>(Single(99), lp2), "3 0 99 0 0 0 0", ""},
        {"day 0 lp 0", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_INTERVAL_DAY>(Single(0),
             CTarget{.leadingPrecision = 0}), "3 0 0 0 0 0 0", "22015 large"},
        {"month 25 to year", ConvertCell<TDW_SQL_INTERVAL_MONTH, TDW_C_INTERVAL_YEAR>(Single(25), lp2),
             "1 0 2 0 0 0 0", "01S07 down"},
        {"month 24 to year", ConvertCell<TDW_SQL_INTERVAL_MONTH, TDW_C_INTERVAL_YEAR>(Single(24), lp2),
             "1 0 2 0 0 0 0", ""},
        {"month 25 to year to month", ConvertCell<TDW_SQL_INTERVAL_MONTH, TDW_C_INTERVAL_YEAR_TO_MONTH>(Single(25),
             lp2), "7 0 2 1 0 0 0", ""},
        {"year 8 to month", ConvertCell<TDW_SQL_INTERVAL_YEAR, TDW_C_INTERVAL_MONTH>(Single(8), lp2),
             "2 0 0 96 0 0 0", ""},
        {"year 9 to month", ConvertCell<TDW_SQL_INTERVAL_YEAR, TDW_C_INTERVAL_MONTH>(Single(9), lp2),
             "2 0 0 108 0 0 0", "22015 large"},
        {"year to month to year", ConvertCell<TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_INTERVAL_YEAR>(YearMonth(3, 7),
             lp2), "1 0 3 0 0 0 0", "01S07 down"},
        {"negative year 0", ConvertCell<TDW_SQL_INTERVAL_YEAR, TDW_C_INTERVAL_YEAR>(Single(0, true), lp2),
             "1 1 0 0 0 0 0", ""},
        {"second 90061 to day to minute", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_INTERVAL_DAY_TO_MINUTE>(
             Second(90061, 500000), lp2, SqlSource{.precision = 6}), "9 0 1 1 1 0 0", "01S07 down"},
        {"second 90060", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_INTERVAL_DAY_TO_MINUTE>(Second(90060, 0), lp2,
             SqlSource{.precision = 6}), "9 0 1 1 1 0 0", ""},
        {"second 3600 fraction 1 to hour", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_INTERVAL_HOUR>(Second(3600, 1),
             lp2, SqlSource{.precision = 6}), "4 0 0 1 0 0 0", "01S07 down"},
        {"hour 49 to day to hour", ConvertCell<TDW_SQL_INTERVAL_HOUR, TDW_C_INTERVAL_DAY_TO_HOUR>(Single(49), lp2),
             "8 0 2 1 0 0 0", ""},
        {"minute 1441 to day to hour", ConvertCell<TDW_SQL_INTERVAL_MINUTE, TDW_C_INTERVAL_DAY_TO_HOUR>(Single(1441),
             lp2), "8 0 1 0 0 0 0", "01S07 down"},
        {"day 1 to second lp 5", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_INTERVAL_SECOND>(Single(1),
             CTarget{.leadingPrecision = 5}), "6 0 0 0 0 86400 0", ""},
        {"day 1 to second lp 4", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_INTERVAL_SECOND>(Single(1),
             CTarget{.leadingPrecision = 4}), "6 0 0 0 0 86400 0", "22015 large"},
        {"day 50000 to second", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_INTERVAL_SECOND>(Single(50000),
             CTarget{.leadingPrecision = 12}), "6 0 0 0 0 4294967295 0", "22015 large"},
        {"day to hour 4 3 to hour", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_HOUR>(DayHour(4, 3),
             lp2), "4 0 0 99 0 0 0", ""},
        {"day to hour 5 0 to hour", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_HOUR>(DayHour(5, 0),
             lp2), "4 0 0 120 0 0 0", "22015 large"},
        // The dropped hours and a day too wide: the error alone (one result a value, also in bulk).
        {"day to hour 123 5 to day", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY>(DayHour(123, 5),
             lp2), "3 0 123 0 0 0 0", "22015 large"},
        // The fraction rule, p 6 to q.
        {"q 3", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND>(
             DaySecond(1, 2, 3, 4, 123456), CTarget{.precision = 3}, SqlSource{.precision = 6}),
             "10 0 1 2 3 4 123", "01S07 down"},
        {"q 3 negative", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND>(
             DaySecond(1, 2, 3, 4, 123456, true), CTarget{.precision = 3}, SqlSource{.precision = 6}),
             "10 1 1 2 3 4 123", "01S07 up"},
        {"q 3 zeros dropped", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND>(
             DaySecond(1, 2, 3, 4, 123000), CTarget{.precision = 3}, SqlSource{.precision = 6}),
             "10 0 1 2 3 4 123", ""},
        {"q default 6", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND>(
             DaySecond(1, 2, 3, 4, 123456), CTarget{}, SqlSource{.precision = 6}), "10 0 1 2 3 4 123456", ""},
        {"q 9", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND>(
             DaySecond(1, 2, 3, 4, 123456), CTarget{.precision = 9}, SqlSource{.precision = 6}),
             "10 0 1 2 3 4 123456000", ""},
        {"q 12 as 9", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND>(
             DaySecond(1, 2, 3, 4, 123456), CTarget{.precision = 12}, SqlSource{.precision = 6}),
             "10 0 1 2 3 4 123456000", ""},
        {"q -1 as 0", ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND>(
             DaySecond(1, 2, 3, 4, 123456), CTarget{.precision = -1}, SqlSource{.precision = 6}),
             "10 0 1 2 3 4 0", "01S07 down"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.structure, StructureOf(c.out.converted.buffer)) << c.what;
        // The size of the structure, the same whether the value converted cleanly, was cut or was
        // out of range.
        EXPECT_EQ(28, c.out.converted.length) << c.what;
        EXPECT_EQ(c.posts, c.out.posts) << c.what;
        // What is posted depends on the value and the precisions, not on buffer room, so a call
        // without a target must post the same.
        EXPECT_EQ(c.posts, c.out.nullPosts) << c.what;
        EXPECT_EQ(28, c.out.nullLength) << c.what;
    }
}

// The sign and magnitude are tested together against the target's range: 128 fails for a signed
// byte but -128 fits. Unsigned targets refuse any interval with the sign set, even -0, while a
// signed target stores -0 as 0.
TEST_F(IntervalToCTest, Integers)
{
    // clang-format off
    const struct
    {
        const char* what;
        CellOutcome out;
        // Lowest byte first: 999999999 is 3B9AC9FF and appears as FFC99A3B. A value out of range
        // leaves the fill in place.
        std::string bytes;  // the target afterwards (hexadecimal; ABAB... untouched)
        // The size of the C type, also when the value was refused.
        long length;
        // The range comes before the fraction. 5.25 gives 5 with 01S07, but 200.1 for a signed
        // byte reports just 22003, and -0.5 for an unsigned byte is 22003 although its whole part
        // is 0.
        std::string posts;
    } cases[] = {
        {"year 127", ConvertCell<TDW_SQL_INTERVAL_YEAR, TDW_C_STINYINT>(Single(127)), "7F", 1, ""},
        {"year 128", ConvertCell<TDW_SQL_INTERVAL_YEAR, TDW_C_STINYINT>(Single(128)), "AB", 1, "22003 large"},
        {"year -128", ConvertCell<TDW_SQL_INTERVAL_YEAR, TDW_C_STINYINT>(Single(128, true)), "80", 1, ""},
        {"year -129", ConvertCell<TDW_SQL_INTERVAL_YEAR, TDW_C_TINYINT>(Single(129, true)), "AB", 1, "22003 small"},
        {"day 255", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_UTINYINT>(Single(255)), "FF", 1, ""},
        {"day 256", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_UTINYINT>(Single(256)), "AB", 1, "22003 large"},
        {"day -1", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_UTINYINT>(Single(1, true)), "AB", 1, "22003 small"},
        {"day -0 unsigned", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_USHORT>(Single(0, true)), "ABAB", 2,
             "22003 small"},
        {"day -0 ulong", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_ULONG>(Single(0, true)), "ABABABAB", 4,
             "22003 small"},
        {"day -0 ubigint", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_UBIGINT>(Single(0, true)), "ABABABABABABABAB", 8,
             "22003 small"},
        {"day -0 signed", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_SLONG>(Single(0, true)), "00000000", 4, ""},
        {"hour 32767", ConvertCell<TDW_SQL_INTERVAL_HOUR, TDW_C_SSHORT>(Single(32767)), "FF7F", 2, ""},
        {"hour 32768", ConvertCell<TDW_SQL_INTERVAL_HOUR, TDW_C_SHORT>(Single(32768)), "ABAB", 2, "22003 large"},
        {"hour -32768", ConvertCell<TDW_SQL_INTERVAL_HOUR, TDW_C_SSHORT>(Single(32768, true)), "0080", 2, ""},
        {"minute -999999999 sbigint", ConvertCell<TDW_SQL_INTERVAL_MINUTE, TDW_C_SBIGINT>(Single(999999999, true)),
             "013665C4FFFFFFFF", 8, ""},
        {"minute -999999999 ubigint", ConvertCell<TDW_SQL_INTERVAL_MINUTE, TDW_C_UBIGINT>(Single(999999999, true)),
             "ABABABABABABABAB", 8, "22003 small"},
        {"minute 999999999 ulong", ConvertCell<TDW_SQL_INTERVAL_MINUTE, TDW_C_ULONG>(Single(999999999)), "FFC99A3B",
             4, ""},
        {"month max slong", ConvertCell<TDW_SQL_INTERVAL_MONTH, TDW_C_LONG>(Single(2147483648u)), "ABABABAB", 4,
             "22003 large"},
        {"month min slong", ConvertCell<TDW_SQL_INTERVAL_MONTH, TDW_C_SLONG>(Single(2147483648u, true)), "00000080",
             4, ""},
        {"second 5.25", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_SSHORT>(Second(5, 250000), CTarget{},
             SqlSource{.precision = 6}), "0500", 2, "01S07 down"},
        {"second -5.25", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_SSHORT>(Second(5, 250000, true), CTarget{},
             SqlSource{.precision = 6}), "FBFF", 2, "01S07 up"},
        {"second 200.1", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_STINYINT>(Second(200, 1), CTarget{},
             SqlSource{.precision = 6}), "AB", 1, "22003 large"},
        {"second -0.5", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_UTINYINT>(Second(0, 5, true), CTarget{},
             SqlSource{.precision = 1}), "AB", 1, "22003 small"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.bytes, OvrinTest::Hex(c.out.converted.buffer)) << c.what;
        EXPECT_EQ(c.length, c.out.converted.length) << c.what;
        EXPECT_EQ(c.posts, c.out.posts) << c.what;
        EXPECT_EQ(c.posts, c.out.nullPosts) << c.what;
    }

    // The captured buffer length is tested before the range: a buffer of 0 bytes takes nothing.
    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_INTERVAL_YEAR);
    // The typedef picks the converter, not this description, so a binary description can hand a
    // length of 0 to a converter for signed bytes.
    AutoPtr<SqlCTypeMetadata> targetType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_BINARY);
    targetType->SetOctetLength(0);
    typedef SqlToCFunctor<TDW_SQL_INTERVAL_YEAR, TDW_C_STINYINT> Functor;
    const Functor functor = MakeSqlToCFunctor<Functor>(SqlToCBuildContext(*sourceType, *targetType, nullptr));
    // 500 is also out of range for a signed byte. If the range were tested first, the post would
    // be "22003 large" instead of "22003 invalid".
    const std::string value = Single(500);
    unsigned char target = 0xAB;
    long length = 1;
    OvrinTest::RecordingConversionListener listener;
    functor(value.data(), 8, &target, length, listener);
    EXPECT_EQ(0xAB, target);
    // The captured length comes back, not the size of the type and not the 1 passed in.
    EXPECT_EQ(0, length);
    EXPECT_EQ("22003 invalid", listener.Joined());
}

/// The hexadecimal of a buffer the fixture filled and nothing wrote.
std::string Untouched(std::size_t in_bytes)
{
    // Spells the fixture's fill byte as it appears in hexadecimal, two digits a byte, so the
    // expected strings of refused rows match the buffer length exactly.
    std::string hex;
    for (std::size_t i = 0; i < in_bytes; ++i)
        hex += "AB";
    return hex;
}

// The scale takes its digits from the whole part: precision 6 with scale 2 leaves four, so 12345
// is refused, while precision 7 leaves five. Precision equal to scale leaves none, and even day 0
// is refused.
TEST_F(IntervalToCTest, Numeric)
{
    const std::string zeros12(24, '0');
    // clang-format off
    const struct
    {
        const char* what;
        CellOutcome out;
        // Sign 1 is positive and 0 negative, and val holds the magnitude scaled by ten to the
        // scale, lowest byte first. 12.5 at scale 2 is 1250, or 04E2, shown as E204. Day and hour
        // rows carry the source's leading precision and scale 0 in the header, while second rows
        // carry the target's.
        std::string bytes;  // precision, scale, sign and val (hexadecimal), or ABAB... when untouched
        // The size of the numeric structure, three header bytes and 16 of val, expected for
        // refused values too.
        long length;
        // Digits beyond the scale are cut, not rounded: 12.345 at scale 1 is 123 with 01S07. A
        // fraction with more digits than its precision posts 22015 and leaves a filled header with
        // a zero val, unlike the 22003 rows, which leave the buffer alone.
        std::string posts;
    } cases[] = {
        {"day 12345", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_NUMERIC>(Single(12345), CTarget{},
             SqlSource{.leadingPrecision = 5}), "050001" "39300000" "0000000000000000" + zeros12.substr(0, 8), 19, ""},
        {"day 12345 (6,2)", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_NUMERIC>(Single(12345),
             CTarget{.precision = 6, .scale = 2}, SqlSource{.leadingPrecision = 5}), Untouched(19), 19,
             "22003 large"},
        {"day -12345 (6,2)", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_NUMERIC>(Single(12345, true),
             CTarget{.precision = 6, .scale = 2}, SqlSource{.leadingPrecision = 5}), Untouched(19), 19,
             "22003 small"},
        {"day 12345 (7,2)", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_NUMERIC>(Single(12345),
             CTarget{.precision = 7, .scale = 2}, SqlSource{.leadingPrecision = 5}),
             "050001" "39300000" "0000000000000000" + zeros12.substr(0, 8), 19, ""},
        {"day 0 precision = scale", ConvertCell<TDW_SQL_INTERVAL_DAY, TDW_C_NUMERIC>(Single(0),
             CTarget{.precision = 3, .scale = 3}, SqlSource{.leadingPrecision = 2}), Untouched(19), 19,
             "22003 large"},
        {"negative hour 7", ConvertCell<TDW_SQL_INTERVAL_HOUR, TDW_C_NUMERIC>(Single(7, true), CTarget{},
             SqlSource{.leadingPrecision = 2}), "020000" "07000000" "0000000000000000" + zeros12.substr(0, 8), 19, ""},
        {"12.5 scale 2", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(12, 5),
             CTarget{.precision = 38, .scale = 2}, SqlSource{.precision = 1}),
             "260201" "E2040000" "0000000000000000" + zeros12.substr(0, 8), 19, ""},
        {"12.5 scale 0", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(12, 5), CTarget{},
             SqlSource{.precision = 1}), "260001" "0C000000" "0000000000000000" + zeros12.substr(0, 8), 19,
             "01S07 down"},
        {"-12.5 scale 0", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(12, 5, true), CTarget{},
             SqlSource{.precision = 1}), "260000" "0C000000" "0000000000000000" + zeros12.substr(0, 8), 19,
             "01S07 up"},
        {"12.345 scale 1", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(12, 345),
             CTarget{.scale = 1}, SqlSource{.precision = 3}), "260101" "7B000000" "0000000000000000" +
             zeros12.substr(0, 8), 19, "01S07 down"},
        {"12.345 scale 5", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(12, 345),
             CTarget{.scale = 5}, SqlSource{.precision = 3}), "260501" "44D61200" "0000000000000000" +
             zeros12.substr(0, 8), 19, ""},
        {"2.005 scale 2", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(2, 5), CTarget{.scale = 2},
             SqlSource{.precision = 3}), "260201" "C8000000" "0000000000000000" + zeros12.substr(0, 8), 19,
             "01S07 down"},
        {"2.005 scale 4", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(2, 5), CTarget{.scale = 4},
             SqlSource{.precision = 3}), "260401" "524E0000" "0000000000000000" + zeros12.substr(0, 8), 19, ""},
        {"12 p 0 scale 2", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(12, 0), CTarget{.scale = 2},
             SqlSource{.precision = 0}), "260201" "B0040000" "0000000000000000" + zeros12.substr(0, 8), 19, ""},
        {"fraction 1234 p 3", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(12, 1234), CTarget{},
             SqlSource{.precision = 3}), "260001" + std::string(32, '0'), 19, "22015 invalid"},
        {"123 (4,2)", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(123, 0),
             CTarget{.precision = 4, .scale = 2}, SqlSource{.precision = 0}), Untouched(19), 19,
             "22003 large"},
        {"-0", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(0, 0, true), CTarget{},
             SqlSource{.precision = 0}), "260000" + std::string(32, '0'), 19, ""},
        // Scales of 10 and more are exact in all 16 bytes of val: 4294967295.999999999 at scale 20.
        {"scale 20", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(4294967295u, 999999999),
             CTarget{.precision = 38, .scale = 20}, SqlSource{.precision = 9}),
             "261401" "001889B7E8FF0F632D5EC76B05000000", 19, ""},
        {"beyond 128 bits", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(4294967295u, 0),
             CTarget{.precision = 60, .scale = 30}, SqlSource{.precision = 0}), Untouched(19), 19,
             "22003 large"},
        // A negative scale drops whole-second digits: 12345 at scale -2 is 123 hundreds.
        {"scale -2", ConvertCell<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>(Second(12345, 0), CTarget{.scale = -2},
             SqlSource{.precision = 0}), "26FE01" "7B000000" "0000000000000000" + zeros12.substr(0, 8), 19,
             "01S07 down"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.bytes, OvrinTest::Hex(c.out.converted.buffer)) << c.what;
        EXPECT_EQ(c.length, c.out.converted.length) << c.what;
        EXPECT_EQ(c.posts, c.out.posts) << c.what;
        // These errors come from the value and the descriptions, so they are expected in the same
        // form when there is no target.
        EXPECT_EQ(c.posts, c.out.nullPosts) << c.what;
    }
}

// Binary output is the stored image itself, copied whole or not at all. There is no cut and no
// terminator, so a capacity equal to the image size is enough.
TEST_F(IntervalToCTest, BinaryImages)
{
    const CellOutcome year = ConvertCell<TDW_SQL_INTERVAL_YEAR, TDW_C_BINARY>(Single(7), CTarget{.capacity = 100});
    // Nine bytes are compared: the eight of the image, and one more that must still hold the fill
    // to show that the copy stops at the image size and not at the capacity.
    EXPECT_EQ("0700000000000000AB", OvrinTest::Hex(year.converted.buffer).substr(0, 18));
    EXPECT_EQ(8, year.converted.length);
    // One byte short of the image. Nothing is written and the length comes back as the capacity.
    const CellOutcome small = ConvertCell<TDW_SQL_INTERVAL_YEAR, TDW_C_BINARY>(Single(7), CTarget{.capacity = 7});
    EXPECT_EQ(Untouched(7), OvrinTest::Hex(small.converted.buffer));
    EXPECT_EQ(7, small.converted.length);
    EXPECT_EQ("22003 invalid", small.converted.result);
    // Unlike the text conversions, a short binary buffer is reported even without a target.
    EXPECT_EQ("22003 invalid", small.nullPosts);
    const CellOutcome daySecond = ConvertCell<TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_BINARY>(
        DaySecond(1, 2, 3, 4, 5, true), CTarget{.capacity = 24}, SqlSource{.precision = 3});
    // Five fields of four bytes, lowest byte first, then the sign and zeroed bytes behind it. The
    // fraction stays the raw 5 whatever the source precision, so a reader of the image needs that
    // precision to interpret it.
    EXPECT_EQ("010000000200000003000000040000000500000001000000", OvrinTest::Hex(daySecond.converted.buffer));
    EXPECT_EQ(24, daySecond.converted.length);
}
} // namespace
