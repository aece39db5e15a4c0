// SQL-to-SQL copies, binary images and hexadecimal text both ways, GUID text, and the date, time and timestamp
// conversions among themselves and to narrow and wide text.
#include "TypedDataWrapper/Conversions/FixedToBinaryCvt.h"
#include "TypedDataWrapper/Conversions/TimeCvt.h"
#include "TypedDataWrapper/Conversions/TimestampCvt.h"

#include "DateTimeTestValues.h"
#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <ctime>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlValuesCases
{
using namespace Ovrin::Support;
using OvrinTest::Bytes;
using OvrinTest::SqlType;
using OvrinTest::Time;
using OvrinTest::Timestamp;
using OvrinTest::TypeOf;
using OvrinTest::ValueBytes;

// Gives the raw bytes of a TDWDate, the form in which the conversions below take their source
// value. Impossible dates such as year 0, month 13, day 40 pass through as they are, which the
// rejection cases rely on.
std::string Date(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    return ValueBytes(TDWDate{in_year, in_month, in_day});
}

// The size 40 leaves room for the longest text converted here, the 36 characters of a GUID, so
// running out of space comes from the lower grants given to ConvertCapped. For the wide types
// below it counts characters, not bytes: a GUID in UTF-32 takes 144 bytes and still fits.
const SqlType VARCHAR{SQL_VARCHAR, 40, ENC_UTF_8};
const SqlType WVARCHAR16{SQL_WVARCHAR, 40, ENC_UTF_16LE};
const SqlType WVARCHAR32BE{SQL_WVARCHAR, 40, ENC_UTF_32BE};
// Holds each image below except the 68-byte exact numeric one, which gets a SQL_BINARY target of
// its own size.
const SqlType VARBINARY{SQL_VARBINARY, 40};

// Adds the date and time helpers to the shared conversion fixture. Convert runs a whole conversion
// from bytes to outcome, ConvertCapped does the same with a holder that grants fewer bytes than
// asked for, and the outcome carries the value, the result code, the target's length and the
// converted length separately, since a warning leaves a usable value and an error does not.
class SqlToSqlValuesTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    /// A TIME or TIMESTAMP description of the fraction precision.
    static SqlType WithPrecision(short in_sqlType, short in_precision)
    {
        // The remaining members keep their defaults; the precision is the one that decides how
        // many fraction digits survive.
        SqlType type{in_sqlType};
        type.precision = in_precision;
        return type;
    }

    /// A TIME or TIMESTAMP value of the precision as narrow text and as wide text of the wide type's encoding, under
    /// the keep-zero-fraction option: the narrow text, then "|" and the result when there is one, against
    /// in_expected; the wide conversion the same text and result; converted lengths in bytes.
    void ExpectText(short in_sqlType, short in_precision, bool in_keepZeroFraction, const std::string& in_bytes,
                    const SqlType& in_wide, const std::string& in_expected, const char* in_what)
    {
        // Associated before the first Convert, because a converter takes the option when it is
        // built and ignores later changes, as OptionsAreFixedWhenTheConverterIsBuilt checks.
        OvrinTest::FixedConversionFlags flags(in_keepZeroFraction);
        m_factory.AssociateConversionFlagsSource(flags);
        const SqlType source = WithPrecision(in_sqlType, in_precision);
        const OvrinTest::SqlOutcome narrow = Convert(source, in_bytes, VARCHAR);
        // The value counts on success and on a warning, whose code starts with '0'; after an error
        // it is left out. So a cut fraction gives "08:09:10.123|01S07 down", while hour 24 gives
        // "|22008" with nothing before the bar.
        const std::string shown = narrow.result.empty() || narrow.result[0] == '0' ? narrow.value : "";
        EXPECT_EQ(in_expected, shown + (narrow.result.empty() ? "" : "|" + narrow.result)) << in_what;
        const OvrinTest::SqlOutcome wide = Convert(source, in_bytes, in_wide);
        // Compared before the early return, so that the wide converter must also fail with the
        // same code where the narrow one fails.
        EXPECT_EQ(narrow.result, wide.result) << in_what;
        if (shown.empty())
            return;
        // One byte for each character of narrow text, while the wide length below grows with the
        // encoding: "08:09:10" is 8 bytes narrow, 16 in UTF-16LE and 32 in UTF-32BE.
        EXPECT_EQ(static_cast<std::int64_t>(shown.size()), narrow.convertedLength) << in_what;
        EXPECT_EQ(OvrinTest::Widen(shown, in_wide.encoding), wide.value) << in_what;
        EXPECT_EQ(static_cast<std::int64_t>(wide.value.size()), wide.convertedLength) << in_what;
    }
};

TEST_F(SqlToSqlValuesTest, FixedSizeValuesAreCopiedUnchecked)
{
    struct Case
    {
        TDWType source;
        TDWType target;
        // Both the source value and the expected target value, since a copy must not change a bit.
        std::string bytes;
        const char* what;
    };
    TDWGuid guid;
    guid.Data1 = 0x12345678;
    guid.Valid = true;
    // FLOAT and DOUBLE are crossed because both hold a C++ double, so one copy serves either
    // direction. The BIT of 7 and the date with month 13 and day 40 are outside their types'
    // ranges on purpose: a copy that normalised or validated them would fail here.
    const Case cases[] = {
        {TDW_SQL_FLOAT, TDW_SQL_DOUBLE, ValueBytes(0.1), "FLOAT to DOUBLE"},
        {TDW_SQL_DOUBLE, TDW_SQL_FLOAT, ValueBytes(-2.5), "DOUBLE to FLOAT"},
        {TDW_SQL_REAL, TDW_SQL_REAL, ValueBytes(1.5f), "REAL"},
        {TDW_SQL_BIT, TDW_SQL_BIT, "\x07", "BIT is not checked"},
        {TDW_SQL_UBIGINT, TDW_SQL_UBIGINT, ValueBytes(~0ull), "UBIGINT"},
        {TDW_SQL_STINYINT, TDW_SQL_STINYINT, "\x80", "STINYINT"},
        {TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_DATE, Date(0, 13, 40), "DATE is not validated"},
        {TDW_SQL_GUID, TDW_SQL_GUID, ValueBytes(guid), "GUID"},
    };
    for (const Case& c : cases)
    {
        const OvrinTest::SqlOutcome outcome = Convert(TypeOf(c.source), c.bytes, TypeOf(c.target));
        // Compared as hexadecimal so that a mismatch prints readable bytes.
        EXPECT_EQ(OvrinTest::Hex(c.bytes.data(), c.bytes.size()), outcome.HexValue()) << c.what;
        EXPECT_EQ(static_cast<std::int64_t>(c.bytes.size()), outcome.convertedLength) << c.what;
        EXPECT_EQ("", outcome.result) << c.what;
    }
}

TEST_F(SqlToSqlValuesTest, ValuesAsBinaryImages)
{
    struct Case
    {
        SqlType source;
        std::string bytes;
        // Two digits for each byte in memory order, so the least significant byte of a number
        // comes first.
        std::string expected; // hexadecimal
        const char* what;
    };
    TDWDaySecondInterval interval;
    interval.Day = 1;
    interval.Hour = 2;
    interval.Minute = 3;
    interval.Second = 4;
    interval.Fraction = 5;
    interval.IsNegative = true;
    // Worked through for 12:34:56 with fraction 789: the 16-bit fields give 0C00, 2200 and 3800,
    // then the 32-bit fraction 0x315 gives 15030000, 10 bytes in all. A TIMESTAMP has six 16-bit
    // fields before its fraction, which therefore already lies on a 4-byte boundary and needs no
    // filler: 16 bytes. Year -44 is 0xFFD4, hence D4FF.
    const Case cases[] = {
        {TypeOf(TDW_SQL_SSMALLINT), ValueBytes(std::int16_t{-2}), "FEFF", "little-endian two's complement"},
        {TypeOf(TDW_SQL_UINTEGER), ValueBytes(0x01020304u), "04030201", "UINTEGER"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(1.0), "000000000000F03F", "IEEE double"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(1.0f), "0000803F", "IEEE single"},
        {TypeOf(TDW_SQL_TYPE_TIME), ValueBytes(Time(12, 34, 56, 789)), "0C002200380015030000",
         "TIME packed without its filler"},
        {{SQL_TIME}, ValueBytes(Time(1, 2, 3, 0)), "01000200030000000000", "an ODBC 2 TIME"},
        {TypeOf(TDW_SQL_TYPE_DATE), Date(-44, 3, 15), "D4FF03000F00", "DATE"},
        {TypeOf(TDW_SQL_TYPE_TIMESTAMP), ValueBytes(Timestamp(2024, 5, 1, 10, 0, 0, 1)),
         "E807050001000A000000000001000000", "TIMESTAMP"},
        {TypeOf(TDW_SQL_INTERVAL_DAY_TO_SECOND), ValueBytes(interval),
         "010000000200000003000000040000000500000001000000", "interval fields, then the sign"},
    };
    for (const Case& c : cases)
    {
        const OvrinTest::SqlOutcome outcome = Convert(c.source, c.bytes, VARBINARY);
        EXPECT_EQ(c.expected, outcome.HexValue()) << c.what;
        EXPECT_EQ(static_cast<std::int64_t>(c.expected.size() / 2), outcome.convertedLength) << c.what;
        EXPECT_EQ("", outcome.result) << c.what;
    }
    // The exact numeric image: 68 bytes, the magnitude 12345 with scale 2 at its fields' places.
    const OvrinTest::SqlOutcome exact = Convert({SQL_NUMERIC, std::nullopt, ENC_INVALID, 10, 2},
                                                ValueBytes(TDWExactNumericType("123.45", 6, true)), {SQL_BINARY, 68});
    // An ASSERT, not an EXPECT: the substr calls below read at fixed places, and on a much shorter
    // value the one at 128 would throw instead of reporting a plain failure.
    ASSERT_EQ(68u, exact.value.size());
    // 123.45 is 12345 times 10 to the power -2. The 4-byte exponent -2 reads FEFFFFFF, and 12345
    // is 0x3039, so the low word reads 39300000.
    EXPECT_EQ("FEFFFFFF39300000", exact.HexValue().substr(0, 16)) << "exponent -2, then the low word 12345";
    // Digit 128 of the hexadecimal string is byte 64 of the image.
    EXPECT_EQ("01", exact.HexValue().substr(128, 2)) << "the sign";
    // A holder granting less than the image receives nothing.
    EXPECT_EQ("22003 invalid", ConvertCapped(TypeOf(TDW_SQL_DOUBLE), ValueBytes(1.0), VARBINARY, 7).result);
    // Only binary targets.
    AutoPtr<SqlTypeMetadata> doubleType = MakeSqlType(TypeOf(TDW_SQL_DOUBLE));
    // Source, target and converter are put together by hand here, so that the converter meets a
    // VARCHAR target without the factory choosing another converter for that pair of types.
    AutoPtr<SqlTypeMetadata> text = MakeSqlType(VARCHAR);
    AutoPtr<SqlData> source = MakeSource(*doubleType, ValueBytes(1.0));
    AutoPtr<SqlData> target = MakeTarget(*text, 1);
    FixedToBinaryCvt<double> converter;
    // The thrown error carries the text of the failed condition in its key, so the test can tell
    // this assertion from any other. Rewording the condition in the converter means changing this
    // string too.
    EXPECT_NE(std::string::npos, OvrinTest::Thrown([&] { converter.Convert(*source, *target); })
                                     .key.find("in_target.GetMetadata()->IsBinaryType()"));
}

TEST_F(SqlToSqlValuesTest, BinaryAsHexadecimalText)
{
    struct Case
    {
        std::string bytes;
        SqlType target;
        std::string expected; // hexadecimal
        const char* what;
    };
    // The expected column is the hexadecimal form of the text, itself hexadecimal, so each source
    // byte appears twice encoded: FF becomes the characters "FF", which are the bytes 46 46. In
    // UTF-32BE the byte 0A becomes "0" and "A", 00000030 and 00000041.
    const Case cases[] = {
        {"", VARCHAR, "", "empty"},
        {Bytes("00FF"), VARCHAR, "30304646", "upper-case digits, high nibble first"},
        {Bytes("01AB"), {SQL_LONGVARCHAR, 40, ENC_UTF_8}, "30314142", "LONGVARCHAR"},
        {Bytes("00FF"), WVARCHAR16, "3000300046004600", "UTF-16LE: 8 bytes"},
        {Bytes("0A"), WVARCHAR32BE, "0000003000000041", "UTF-32BE"},
    };
    for (const Case& c : cases)
    {
        const OvrinTest::SqlOutcome outcome = Convert(VARBINARY, c.bytes, c.target);
        EXPECT_EQ(c.expected, outcome.HexValue()) << c.what;
        EXPECT_EQ(static_cast<std::int64_t>(c.expected.size() / 2), outcome.convertedLength) << c.what;
        EXPECT_EQ("", outcome.result) << c.what;
    }
    // A holder granting less keeps the digits of whole bytes, with the whole text's length.
    const OvrinTest::SqlOutcome narrow = ConvertCapped(VARBINARY, Bytes("010203"), VARCHAR, 5);
    // Five bytes hold two pairs of digits and one spare byte, which stays unused instead of taking
    // half of the third pair. The converted length is still 6, so a caller can see how much room
    // the whole text needs.
    EXPECT_EQ("01004", narrow.result);
    EXPECT_EQ("0102", narrow.value);
    EXPECT_EQ(6, narrow.convertedLength);
    // In UTF-16 a source byte takes two units, 4 bytes. Of the 11 granted, 8 are used for two
    // source bytes, and the whole text would need 12.
    const OvrinTest::SqlOutcome wide = ConvertCapped(VARBINARY, Bytes("010203"), WVARCHAR16, 11);
    EXPECT_EQ("01004", wide.result);
    EXPECT_EQ("3000310030003200", wide.HexValue());
    EXPECT_EQ(12, wide.convertedLength);
    // The smallest cut: one character is granted and a pair needs two, so the outcome is still the
    // truncation warning and not an error.
    EXPECT_EQ("01004", ConvertCapped(VARBINARY, Bytes("01"), VARCHAR, 1).result) << "no whole byte fits";
}

TEST_F(SqlToSqlValuesTest, HexadecimalTextAsBinary)
{
    struct Case
    {
        std::string text;
        std::string expected; // the result, or the bytes in hexadecimal
        unsigned int length;  // the target's length afterwards
        const char* what;
    };
    // The target's length becomes half the text's length, rounded down, even when the conversion
    // fails: "0x12" fails with 2, "ABC" with 1 and a lone "A" with 0. An odd length is an error in
    // itself, whatever the last character is.
    const Case cases[] = {
        {"00ff", "00FF", 2, "lower case"},
        {"00FF", "00FF", 2, "upper case"},
        {"01ab", "01AB", 2, "in order"},
        {"", "", 0, "empty text, empty value"},
        {"0G", "22018", 1, "not a digit: the length of the whole value"},
        {"0x12", "22018", 2, "no prefix"},
        {" 12", "22018", 1, "no blank"},
        {"A", "22018", 0, "a lone digit is no byte"},
        {"ABC", "22018", 1, "an odd last digit is no byte"},
        {"AB-", "22018", 1, "nor is an odd last character"},
    };
    for (const Case& c : cases)
    {
        const OvrinTest::SqlOutcome outcome = Convert(VARCHAR, c.text, VARBINARY);
        // On success the bytes are compared, on failure the code, so one column serves both kinds
        // of case.
        EXPECT_EQ(c.expected, outcome.result.empty() ? outcome.HexValue() : outcome.result) << c.what;
        EXPECT_EQ(c.length, outcome.length) << c.what;
        EXPECT_EQ(static_cast<std::int64_t>(c.text.size() / 2), outcome.convertedLength) << c.what;
    }
    // The bytes before a bad digit stay.
    EXPECT_EQ("AB", Convert(VARCHAR, "ABCG", VARBINARY).HexValue().substr(0, 2));
    // Wide text: narrowed first; a character above U+00FF is 22018; a partial unit at the end is ignored.
    EXPECT_EQ("0AFF", Convert(WVARCHAR16, OvrinTest::Utf16Le(u"0aFf"), VARBINARY).HexValue());
    // The low byte of U+0130 is 0x30, the digit '0'. Narrowing that merely dropped the high byte
    // would read this text as "00" and accept it.
    EXPECT_EQ("22018", Convert(WVARCHAR16, OvrinTest::Utf16Le(u"0\u0130"), VARBINARY).result);
    // U+00E9 does fit in one byte, so it passes the narrowing and is refused afterwards as no
    // hexadecimal digit.
    EXPECT_EQ("22018", Convert(WVARCHAR16, OvrinTest::Utf16Le(u"0\u00e9"), VARBINARY).result);
    EXPECT_EQ("1F", Convert({SQL_WVARCHAR, 40, ENC_UTF_32LE}, OvrinTest::Utf32Le(U"1F"), VARBINARY).HexValue());
    // The added "3" is a single byte, half a UTF-16 unit. It must neither become a third digit nor
    // make the text odd.
    EXPECT_EQ("1F", Convert(WVARCHAR16, OvrinTest::Utf16Le(u"1F") + "3", VARBINARY).HexValue());
    // A holder granting fewer bytes takes the pairs that fit: the rest of the text is not read.
    const OvrinTest::SqlOutcome cut = ConvertCapped(VARCHAR, "0102030G5", VARBINARY, 2);
    // The nine characters hold four whole pairs, hence the converted length 4, of which two are
    // granted. The bad pair "0G" and the odd last character lie beyond the cut, so the outcome is
    // the truncation warning and not 22018.
    EXPECT_EQ("01004", cut.result);
    EXPECT_EQ("0102", cut.HexValue());
    EXPECT_EQ(4, cut.convertedLength);
}

TEST_F(SqlToSqlValuesTest, GuidAsText)
{
    TDWGuid guid;
    guid.Data1 = 0x12345678;
    guid.Data2 = 0x9ABC;
    guid.Data3 = 0xDEF0;
    const unsigned char data4[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    // The last eight bytes are written in the order they are stored: 01 23 forms the fourth group
    // of the text and the other six the fifth. The first three groups are numbers, written with
    // the high digit first.
    std::memcpy(guid.Data4, data4, sizeof data4);
    const std::string text = "12345678-9ABC-DEF0-0123-456789ABCDEF";
    const OvrinTest::SqlOutcome narrow = Convert(TypeOf(TDW_SQL_GUID), ValueBytes(guid), VARCHAR);
    EXPECT_EQ(text, narrow.value);
    EXPECT_EQ(36, narrow.convertedLength);
    const OvrinTest::SqlOutcome wide = Convert(TypeOf(TDW_SQL_GUID), ValueBytes(guid), WVARCHAR32BE);
    // 36 characters of 4 bytes each. The first of them, '1', is 00000031 with the high byte first.
    EXPECT_EQ(144u, wide.value.size());
    EXPECT_EQ("00000031", wide.HexValue().substr(0, 8));
    EXPECT_EQ(144, wide.convertedLength);
    // One byte short is an error here, unlike the digits of a binary value, which are cut with a
    // warning: part of a GUID is of no use. The needed length is reported all the same.
    const OvrinTest::SqlOutcome small = ConvertCapped(TypeOf(TDW_SQL_GUID), ValueBytes(guid), VARCHAR, 35);
    EXPECT_EQ("22003 invalid", small.result);
    EXPECT_EQ(36, small.convertedLength);
}

TEST_F(SqlToSqlValuesTest, DatesAsTextAndTimestamps)
{
    struct Case
    {
        std::string date;
        std::string expected;
        const char* what;
    };
    // The year is padded to four digits, with a minus sign in front when negative, so a date takes
    // 10 or 11 characters. Dates are validated on the way to text, leap years included, whereas
    // the DATE to DATE copy lets them through.
    const Case cases[] = {
        {Date(2024, 3, 7), "2024-03-07", "zero-padded fields"},
        {Date(5, 1, 1), "0005-01-01", "a four-digit year"},
        {Date(-44, 3, 15), "-0044-03-15", "a negative year"},
        {Date(-1, 12, 31), "-0001-12-31", "11 characters"},
        {Date(2024, 2, 29), "2024-02-29", "a leap day"},
        {Date(0, 1, 1), "22008", "no year 0"},
        {Date(2023, 2, 29), "22008", "29 February of a common year"},
        {Date(2023, 13, 1), "22008", "month 13"},
    };
    for (const Case& c : cases)
    {
        const OvrinTest::SqlOutcome narrow = Convert(TypeOf(TDW_SQL_TYPE_DATE), c.date, VARCHAR);
        EXPECT_EQ(c.expected, narrow.result.empty() ? narrow.value : narrow.result) << c.what;
        const OvrinTest::SqlOutcome wide = Convert(TypeOf(TDW_SQL_TYPE_DATE), c.date, WVARCHAR16);
        if (narrow.result.empty())
        {
            EXPECT_EQ(OvrinTest::Widen(c.expected, ENC_UTF_16LE), wide.value) << c.what;
            EXPECT_EQ(static_cast<std::int64_t>(2 * c.expected.size()), wide.convertedLength) << c.what;
        }
        else
        {
            EXPECT_EQ(narrow.result, wide.result) << c.what;
            EXPECT_FALSE(wide.isNull) << c.what;
            // A refused date leaves the target's length as it was and does not turn the target
            // into NULL, unlike a bad hexadecimal digit, which leaves the new length in place.
            EXPECT_EQ(1u, wide.length) << "the target's old length: " << c.what;
        }
    }
    // A DATE gains midnight as its time of day, and nothing is lost, so there is no warning.
    EXPECT_EQ("2024-02-29 00:00:00.0",
              Convert(TypeOf(TDW_SQL_TYPE_DATE), Date(2024, 2, 29), TypeOf(TDW_SQL_TYPE_TIMESTAMP)).Brief());
    EXPECT_EQ("22008", Convert(TypeOf(TDW_SQL_TYPE_DATE), Date(2023, 2, 29), TypeOf(TDW_SQL_TYPE_TIMESTAMP)).result);
}

TEST_F(SqlToSqlValuesTest, TimesAsText)
{
    struct Case
    {
        TDWTime time;
        short precision;
        bool keepZeroFraction;
        std::string expected; // text, then the result after a '|' when there is one
        const char* what;
    };
    // The fraction counts billionths of a second. Precision 0 drops it silently, while a higher
    // precision that cuts a digit other than zero reports 01S07. Whether the fraction is left out
    // depends on the value before the cut: 5 billionths at precision 3 still write ".000", with
    // the warning, but a true zero writes nothing unless the option keeps it. Seconds run up to
    // 61, and the fraction must stay below 1000000000.
    const Case cases[] = {
        {Time(8, 9, 10, 0), 0, false, "08:09:10", "no fraction"},
        {Time(8, 9, 10, 123456789), 0, false, "08:09:10", "precision 0 writes no fraction"},
        {Time(8, 9, 10, 123456789), 9, false, "08:09:10.123456789", "all nine digits"},
        {Time(8, 9, 10, 123456789), 3, false, "08:09:10.123|01S07 down", "digits cut, not rounded"},
        {Time(8, 9, 10, 5), 3, false, "08:09:10.000|01S07 down", "a fraction below the precision"},
        {Time(8, 9, 10, 0), 3, false, "08:09:10", "a zero fraction is left out"},
        {Time(8, 9, 10, 0), 3, true, "08:09:10.000", "unless kept"},
        {Time(23, 59, 61, 0), 0, false, "23:59:61", "a leap second"},
        {Time(24, 0, 0, 0), 0, false, "|22008", "hour 24"},
        {Time(0, 0, 0, 1000000000), 9, false, "|22008", "a whole second of fraction"},
    };
    for (const Case& c : cases)
        ExpectText(SQL_TYPE_TIME, c.precision, c.keepZeroFraction, ValueBytes(c.time), WVARCHAR16, c.expected, c.what);
}

TEST_F(SqlToSqlValuesTest, TimestampsAsText)
{
    struct Case
    {
        TDWTimestamp ts;
        short precision;
        bool keepZeroFraction;
        std::string expected;
        const char* what;
    };
    // The lengths add up from the parts: a negative year makes the date 11 characters, then come a
    // blank and 8 for the time, 20 in all, and a point with nine digits brings the longest case to
    // 30.
    const Case cases[] = {
        {Timestamp(2024, 3, 7, 8, 9, 10, 123456789), 3, false, "2024-03-07 08:09:10.123|01S07 down", "cut"},
        {Timestamp(2024, 3, 7, 8, 9, 10, 123456789), 0, false, "2024-03-07 08:09:10", "no fraction part"},
        {Timestamp(2024, 3, 7, 8, 9, 10, 0), 6, false, "2024-03-07 08:09:10", "a zero fraction"},
        {Timestamp(2024, 3, 7, 8, 9, 10, 0), 6, true, "2024-03-07 08:09:10.000000", "kept"},
        {Timestamp(-44, 3, 15, 0, 0, 0, 0), 6, false, "-0044-03-15 00:00:00", "20 characters"},
        {Timestamp(-9999, 12, 31, 23, 59, 59, 999999999), 9, false, "-9999-12-31 23:59:59.999999999", "30"},
        {Timestamp(2023, 2, 29, 0, 0, 0, 0), 0, false, "|22008", "not a date"},
        {Timestamp(2024, 1, 1, 25, 0, 0, 0), 0, false, "|22008", "not a time"},
    };
    // Runs against UTF-32BE, where the TIME cases use UTF-16LE, so the two tests together cover
    // both unit sizes and both byte orders.
    for (const Case& c : cases)
        ExpectText(SQL_TYPE_TIMESTAMP, c.precision, c.keepZeroFraction, ValueBytes(c.ts), WVARCHAR32BE, c.expected,
                   c.what);
}

TEST_F(SqlToSqlValuesTest, DateTimeTypesAmongThemselves)
{
    struct Case
    {
        SqlType source;
        std::string bytes;
        SqlType target;
        std::string expected;
        const char* what;
    };
    // Cases 1, 3 and 8 are looked up by index after the loop, so new cases belong at the end.
    // Fractions are cut, not rounded: 450000000 at precision 1 becomes 400000000. Precision 0
    // reports the lost fraction here, although the conversions to text drop it silently. 30
    // February is refused even for a TIME target, which would not keep the date.
    const Case cases[] = {
        {TypeOf(TDW_SQL_TYPE_TIMESTAMP), ValueBytes(Timestamp(2024, 5, 1, 0, 0, 0, 0)), TypeOf(TDW_SQL_TYPE_DATE),
         "2024-05-01", "midnight to DATE"},
        {TypeOf(TDW_SQL_TYPE_TIMESTAMP), ValueBytes(Timestamp(2024, 5, 1, 0, 0, 0, 1)), TypeOf(TDW_SQL_TYPE_DATE),
         "01S07 down", "the time of day dropped"},
        {TypeOf(TDW_SQL_TYPE_TIMESTAMP), ValueBytes(Timestamp(2024, 5, 1, 10, 20, 30, 400000000)),
         WithPrecision(SQL_TYPE_TIME, 1), "10:20:30.400000000", "the date dropped without a report"},
        {TypeOf(TDW_SQL_TYPE_TIMESTAMP), ValueBytes(Timestamp(2024, 5, 1, 10, 20, 30, 450000000)),
         WithPrecision(SQL_TYPE_TIME, 1), "01S07 down", "digits beyond the TIME's precision"},
        {TypeOf(TDW_SQL_TYPE_TIMESTAMP), ValueBytes(Timestamp(2024, 5, 1, 1, 2, 3, 999999999)),
         WithPrecision(SQL_TYPE_TIMESTAMP, 0), "01S07 down", "precision 0 drops the fraction"},
        {TypeOf(TDW_SQL_TYPE_TIMESTAMP), ValueBytes(Timestamp(2024, 5, 1, 1, 2, 3, 999999999)),
         WithPrecision(SQL_TYPE_TIMESTAMP, 9), "2024-05-01 01:02:03.999999999", "precision 9 copies"},
        {TypeOf(TDW_SQL_TYPE_TIMESTAMP), ValueBytes(Timestamp(2024, 2, 30, 0, 0, 0, 0)), TypeOf(TDW_SQL_TYPE_TIME),
         "22008", "validated first"},
        {TypeOf(TDW_SQL_TYPE_TIME), ValueBytes(Time(1, 2, 3, 123456789)), WithPrecision(SQL_TYPE_TIME, 9),
         "01:02:03.123456789", "TIME to TIME"},
        {TypeOf(TDW_SQL_TYPE_TIME), ValueBytes(Time(1, 2, 3, 123456789)), WithPrecision(SQL_TYPE_TIME, 3), "01S07 down",
         "cut to the target's precision"},
        {TypeOf(TDW_SQL_TYPE_TIME), ValueBytes(Time(1, 60, 3, 0)), TypeOf(TDW_SQL_TYPE_TIME), "22008", "minute 60"},
    };
    // Brief gives the code alone when there is one, which hides the stored value of the warning
    // cases; that is why three of them are converted again below and read with Shown.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Convert(c.source, c.bytes, c.target).Brief()) << c.what;
    // The value is stored with the warning: TIMESTAMP to DATE keeps the date, the cut fraction stays.
    EXPECT_EQ("2024-05-01", Convert(cases[1].source, cases[1].bytes, cases[1].target).Shown());
    EXPECT_EQ("10:20:30.400000000", Convert(cases[3].source, cases[3].bytes, cases[3].target).Shown());
    EXPECT_EQ("01:02:03.123000000", Convert(cases[8].source, cases[8].bytes, cases[8].target).Shown());
}

TEST_F(SqlToSqlValuesTest, TimeToTimestampTakesTodaysLocalDate)
{
    // Builds the expected date independently of the converter, from the C library's local time.
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    auto today = []
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[48];
        std::snprintf(text, sizeof text, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        return std::string(text);
    };
    // Taken before and after the conversion, since midnight may pass in between; either date is
    // then right.
    const std::string before = today();
    const OvrinTest::SqlOutcome outcome =
        Convert(WithPrecision(SQL_TYPE_TIME, 9), ValueBytes(Time(10, 0, 0, 5)), WithPrecision(SQL_TYPE_TIMESTAMP, 9));
    const std::string after = today();
    const std::string shown = outcome.Shown();
    // The fraction is shown as a plain count of billionths without padding, so 5 billionths read
    // ".5" here and not ".000000005".
    EXPECT_TRUE(shown == before + " 10:00:00.5" || shown == after + " 10:00:00.5") << shown;
    // Precision 3 cannot hold 5 billionths. Just the code is compared, so the current date does
    // not matter.
    EXPECT_EQ(
        "01S07 down",
        Convert(TypeOf(TDW_SQL_TYPE_TIME), ValueBytes(Time(10, 0, 0, 5)), WithPrecision(SQL_TYPE_TIMESTAMP, 3)).result);
}

TEST_F(SqlToSqlValuesTest, OptionsAreFixedWhenTheConverterIsBuilt)
{
    OvrinTest::FixedConversionFlags flags(true);
    m_factory.AssociateConversionFlagsSource(flags);
    AutoPtr<SqlTypeMetadata> time = MakeSqlType(WithPrecision(SQL_TYPE_TIME, 2));
    AutoPtr<SqlTypeMetadata> text = MakeSqlType(VARCHAR);
    AutoPtr<SqlData> source = MakeSource(*time, ValueBytes(Time(1, 2, 3, 0)));
    AutoPtr<SqlData> target = MakeTarget(*text, 1);
    // Built while the flag source still answers true; the change on the next line must not reach
    // this converter.
    AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener);
    flags.answer = false;
    // Precision 2 gives two kept zeros. A converter that asked for the option again during the
    // conversion would write "01:02:03".
    EXPECT_EQ("01:02:03.00", Run(*converter, *source, *target).value) << "the answer when it was built";
    // The cast to a reference throws std::bad_cast if the factory chose another converter for TIME
    // to narrow text, so this checks the choice as well as the stored option.
    EXPECT_TRUE(dynamic_cast<const TimeCvt<char*>&>(*converter).IsKeepTimeZeroFraction());
}

TEST_F(SqlToSqlValuesTest, OverlongWideTextIsACatchableAssertion)
{
    // A description whose fraction precision is beyond 9 (SetPrecision refuses it for TIME and TIMESTAMP): the text
    // would not fit the local buffer of the wide converters.
    for (const auto& [sqlType, tdwType] :
         {std::pair{SQL_TYPE_TIME, TDW_SQL_TYPE_TIME}, std::pair{SQL_TYPE_TIMESTAMP, TDW_SQL_TYPE_TIMESTAMP}})
    {
        // The SQL type macros are plain integers, so the pair holds an int, and brace
        // initialisation would refuse to narrow it to short without the cast.
        AutoPtr<SqlTypeMetadata> type = MakeSqlType({static_cast<short>(sqlType)});
        // The fraction is 4 and not 0 because a zero fraction can be left out of the text, which
        // would then be short enough for the buffer.
        AutoPtr<SqlData> source =
            MakeSource(*type, TDW_SQL_TYPE_TIME == tdwType ? ValueBytes(Time(1, 2, 3, 4))
                                                           : ValueBytes(Timestamp(2024, 1, 1, 0, 0, 0, 4)));
        // The description poses as a VARCHAR while the precision is set, because SetPrecision
        // accepts 12 for that type, and then gets its own type back. The order of the three calls
        // matters.
        type->SetTDWType(TDW_SQL_VARCHAR);
        type->SetPrecision(12);
        type->SetTDWType(tdwType);
        AutoPtr<SqlTypeMetadata> text = MakeSqlType(WVARCHAR16);
        AutoPtr<SqlData> target = MakeTarget(*text, 1);
        // The flag is copied into a capture of its own because a lambda cannot capture a
        // structured binding such as tdwType before C++20.
        const OvrinTest::ThrownError error = OvrinTest::Thrown(
            [&, isTime = TDW_SQL_TYPE_TIME == tdwType]
            {
                if (isTime)
                    TimeCvt<wchar_t*>().Convert(*source, *target);
                else
                    TimestampCvt<wchar_t*>().Convert(*source, *target);
            });
        EXPECT_EQ("runtime_error", error.type) << sqlType;
        // Matches the text of the converter's own check, which shows that the length was tested
        // before the buffer was used.
        EXPECT_NE(std::string::npos, error.key.find("in_length <= sizeof(buffer)")) << error.key;
    }
}

TEST_F(SqlToSqlValuesTest, NarrowTextThatDoesNotFitIsAnAssertion)
{
    // A holder that grants less than the text's length (none of the model's holders does): no write past it.
    const OvrinTest::ThrownError error =
        OvrinTest::Thrown([&] { ConvertCapped(TypeOf(TDW_SQL_TYPE_DATE), Date(2024, 3, 7), VARCHAR, 9); });
    // The text "2024-03-07" needs 10 bytes and 9 are granted. For a date this raises an exception,
    // where a GUID in the same position gives the result 22003.
    EXPECT_EQ("runtime_error", error.type);
    EXPECT_NE(std::string::npos, error.key.find("GrantLength")) << error.key;
}
} // namespace SqlToSqlValuesCases
