// C CHAR and C WCHAR parameters to every SQL type: the character copy and re-encoding limits, hexadecimal text to
// the binary types, and the text rules of the numbers, BIT, GUID and the date-time types, each table run narrow and
// in UTF-16LE, UTF-16BE and UTF-32LE.
#include "TypedDataWrapper/ConversionFunctors/CCharToSqlFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/DateTimeTypesConversion.h"
#include "TypedDataWrapper/Conversions/QelCToSqlConverter.h"

#include "AllocationCounter.h"
#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CSource;
using OvrinTest::SqlOutcome;
using OvrinTest::SqlTarget;

/// One text into one target: the expected Brief() (the result, or the value when there is none).
struct CharTextCase
{
    std::string text;
    SqlTarget target;
    const char* expected;
};

class CharToSqlTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// Each case narrow and in the three wide encodings.
    void RunEveryWidth(std::initializer_list<CharTextCase> in_cases)
    {
        for (const CharTextCase& c : in_cases)
            EXPECT_EQ(c.expected, ConvertEveryWidth(c.text, c.target).Brief())
                << "'" << c.text << "' to " << c.target.sqlType;
    }
};

TEST_F(CharToSqlTest, SameEncodingCopiesTheWholeValue)
{
    // UTF-8 VARCHAR(10) takes the whole value, whatever its length: the column size is no limit of a parameter.
    const std::string forty(40, 'x');
    SqlOutcome outcome = Convert({SQL_C_CHAR, forty, ENC_UTF_8}, {SQL_VARCHAR, 10, ENC_UTF_8});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(forty, outcome.value);
    EXPECT_EQ(40, outcome.convertedLength);

    outcome = Convert({SQL_C_CHAR, std::string(1000, 'y'), ENC_UTF_8}, {SQL_VARCHAR, 10, ENC_UTF_8});
    EXPECT_EQ("", outcome.result) << "a parameter value is never cut";
    EXPECT_EQ(1000u, outcome.length);

    outcome = Convert({SQL_C_CHAR, std::string(5000, 'z'), ENC_UTF_8}, {SQL_VARCHAR, 0, ENC_UTF_8});
    EXPECT_EQ("", outcome.result) << "no SQL length: no bound";
    EXPECT_EQ(5000u, outcome.length);

    for (const SqlTarget& target : {SqlTarget{SQL_VARCHAR, 10, ENC_UTF_8}, SqlTarget{SQL_WVARCHAR, 10, ENC_UTF_16LE}})
    {
        outcome = Convert({SQL_C_CHAR, "", ENC_UTF_8}, target);
        EXPECT_EQ("", outcome.result) << "an empty value, either path";
        EXPECT_EQ(0u, outcome.length);
        EXPECT_EQ(0, outcome.convertedLength);
    }

    // C CHAR in UTF-16 into a UTF-16 WCHAR copies, and the bytes are not inspected (a lone surrogate stays).
    const std::string units("a\0\x00\xD8", 4);
    outcome = Convert({SQL_C_CHAR, units, ENC_UTF_16LE}, {SQL_WCHAR, 4, ENC_UTF_16LE});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(units, outcome.value);
}

TEST_F(CharToSqlTest, ReEncodingTakesTheWholeText)
{
    // UTF-16LE "abc" into VARCHAR(2) in UTF-8: the limit is 8 bytes (2 x 4, below the bound of 12), the text takes 3.
    SqlOutcome outcome = Convert({SQL_C_WCHAR, OvrinTest::Utf16Le(u"abc"), ENC_UTF_16LE}, {SQL_VARCHAR, 2, ENC_UTF_8});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ("abc", outcome.value);
    EXPECT_EQ(3, outcome.convertedLength);

    // UTF-32 into WVARCHAR(2) in UTF-16: 5 characters need 10 bytes, all of them sent.
    outcome = Convert({SQL_C_WCHAR, OvrinTest::Utf32Le(U"hello"), ENC_UTF_32LE}, {SQL_WVARCHAR, 2, ENC_UTF_16LE});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(OvrinTest::Utf16Le(u"hello"), outcome.value);
    EXPECT_EQ(10, outcome.convertedLength);

    // UTF-16LE into UTF-16BE re-encodes; characters beyond the BMP and Latin-1 into UTF-8.
    outcome = Convert({SQL_C_WCHAR, OvrinTest::Utf16Le(u"a\u00E9\U0001F600"), ENC_UTF_16LE},
                      {SQL_WVARCHAR, 10, ENC_UTF_16BE});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(OvrinTest::Utf16Be(u"a\u00E9\U0001F600"), outcome.value);
    outcome =
        Convert({SQL_C_WCHAR, OvrinTest::Utf16Le(u"a\u00E9\U0001F600"), ENC_UTF_16LE}, {SQL_VARCHAR, 0, ENC_UTF_8});
    EXPECT_EQ("61C3A9F09F9880", outcome.HexValue());
}

TEST_F(CharToSqlTest, ReEncodingConverterKeepsItsStreamConverter)
{
    AutoPtr<SqlTypeMetadata> type = MakeSqlType({SQL_VARCHAR, 20, ENC_UTF_8});
    AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
    SqlCData source(m_cFactory, SQL_C_WCHAR);
    std::string storage;
    DescribeSource({SQL_C_WCHAR, OvrinTest::Utf16Le(u"first"), ENC_UTF_16LE, 64}, source, storage);
    AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
    auto* typed = dynamic_cast<QelCToSqlConverter<CToSqlDiffEncodingFunctor>*>(converter.Get());
    ASSERT_NE(nullptr, typed) << "different encodings take the re-encoding converter";
    EXPECT_TRUE(typed->GetFunctor().converter.IsNull()) << "made at the first value";
    EXPECT_EQ("first", Run(*converter, source, *target).value);
    const IWStreamConverter* made = typed->GetFunctor().converter.Get();
    ASSERT_NE(nullptr, made);
    DescribeSource({SQL_C_WCHAR, OvrinTest::Utf16Le(u"second"), ENC_UTF_16LE, 64}, source, storage);
    EXPECT_EQ("second", Run(*converter, source, *target).value);
    EXPECT_EQ(made, typed->GetFunctor().converter.Get()) << "reused, not made again";
}

TEST_F(CharToSqlTest, HexadecimalTextToBinary)
{
    const SqlTarget varbinary{SQL_VARBINARY, 10};
    RunEveryWidth({
        {"1F2E", varbinary, "1F2E"},
        {"1f2e", varbinary, "1F2E"},
        {"0a", varbinary, "0A"},
        // A "0x" before the digits of a text of three characters or more is skipped, then the blanks that end the
        // text are dropped, on every delivery (both were refused for a while, when the pieces at execution could
        // not read them).
        {"0x0a", varbinary, "0A"},
        {"0X1f", varbinary, "1F"},
        {"0x1F2e", varbinary, "1F2E"},
        {"0a ", varbinary, "0A"},
        {"AB  ", varbinary, "AB"},
        {"0x0a  ", varbinary, "0A"},
        {"0x ", varbinary, ""},     // a prefix and a blank: an empty value
        {"   ", varbinary, ""},     // blanks only
        {"0x", varbinary, "22018"}, // two characters are no prefix: the x is no digit
        // A blank before or between the digits would end the value and drop what follows: refused.
        {" 0a", varbinary, "22018"},
        {"AB CD", varbinary, "22018"},
        {"A BC", varbinary, "22018"},
        {"ABC", varbinary, "22018"},    // an odd digit count is refused, not cut to 0xAB
        {"0a1 ", varbinary, "22018"},   // before the blanks too
        {"0x0x1f", varbinary, "22018"}, // one prefix only
        {"AB0x1f", varbinary, "22018"},
        {"", varbinary, ""}, // an empty value
        {"GG", varbinary, "22018"},
        {"1F\xE9", varbinary, "22018"},           // a byte above 0x7F (in wide text U+00E9)
        {"ABCDEF", {SQL_VARBINARY, 2}, "ABCDEF"}, // never cut to the column size
        {"ABCDEF", {SQL_BINARY, 0}, "ABCDEF"},    // no length given: no bound
        {"0x" + std::string(40, 'f'), {SQL_LONGVARBINARY, 0}, std::string(40, 'F').c_str()},
    });
    SqlOutcome outcome = Convert({SQL_C_CHAR, "ABCDEF"}, {SQL_VARBINARY, 2});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(3, outcome.convertedLength) << "every byte";
    outcome = Convert({SQL_C_WCHAR, OvrinTest::Utf16Le(u"0x4\u01001"), ENC_UTF_16LE}, {SQL_VARBINARY, 2});
    EXPECT_EQ("22018", outcome.result) << "a character above U+00FF";
}

TEST_F(CharToSqlTest, TextToExactNumbers)
{
    const SqlTarget numeric10_2{SQL_NUMERIC, {}, ENC_INVALID, 10, 2};
    const SqlTarget numeric10_1{SQL_NUMERIC, {}, ENC_INVALID, 10, 1};
    const SqlTarget decimal10_1{SQL_DECIMAL, {}, ENC_INVALID, 10, 1};
    const SqlTarget numeric4_0{SQL_NUMERIC, {}, ENC_INVALID, 4, 0};
    const SqlTarget decimal4_0{SQL_DECIMAL, {}, ENC_INVALID, 4, 0};
    const SqlTarget wide{SQL_NUMERIC, {}, ENC_INVALID, 38, 0};
    RunEveryWidth({
        {"  -12.50  ", numeric10_2, "-12.50"},
        {"  -12.50  ", numeric10_1, "-12.5"}, // the dropped digit is zero
        {"1.25", numeric10_1, "22003 large"}, // never rounded, never a warning
        {"-1.25", numeric10_1, "22003 small"},
        {"1.25", decimal10_1, "22003 large"},
        {"+", numeric10_2, "0.00"},
        {"-", numeric10_2, "0.00"},
        {".", numeric10_2, "22018"},
        {".5", numeric10_2, "0.50"},
        {"5.", numeric10_2, "5.00"},
        {"1e3", numeric4_0, "1000"},
        {"1e4", numeric4_0, "22003 large"},
        {"1e4", decimal4_0, "10000"}, // DECIMAL has no precision test
        {"123456.7", {SQL_DECIMAL, {}, ENC_INVALID, 3, 1}, "123456.7"},
        {"inf", numeric10_2, "22003 large"},
        {"-inf", numeric10_2, "22003 small"},
        {"-in", numeric10_2, "22018"},
        {"nan", numeric10_2, "22003 invalid"},
        {"+inf", numeric10_2, "22018"},
        {"", numeric10_2, "22018"},
        {"  ", numeric10_2, "22018"},
        {"\t1", numeric10_2, "22018"}, // only the space is a blank
        {"1 2", numeric10_2, "22018"},
        {std::string(134, '1'), {SQL_DECIMAL, {}, ENC_INVALID, 38, 0}, std::string(134, '1').c_str()},
        {std::string(135, '1'), {SQL_DECIMAL, {}, ENC_INVALID, 38, 0}, "22003 invalid"},
        {"0." + std::string(200, '0') + "1",
         {SQL_DECIMAL, {}, ENC_INVALID, 38, 201},
         ("0." + std::string(200, '0') + "1").c_str()}, // leading zeros are not significant
        {"12345678901234567890123456789012345678", wide, "12345678901234567890123456789012345678"},
        {"123456789012345678901234567890123456789", wide, "22003 large"},
    });
    // Full-width digits cannot be narrowed.
    EXPECT_EQ("22018", Convert({SQL_C_WCHAR, OvrinTest::Utf16Le(u"\uFF11\uFF12"), ENC_UTF_16LE}, numeric10_2).result);
    // An odd fifth byte of UTF-16 text is ignored.
    EXPECT_EQ("12.00", Convert({SQL_C_WCHAR,
                                std::string("1\0"
                                            "2\0"
                                            "3",
                                            5),
                                ENC_UTF_16LE},
                               numeric10_2)
                           .Brief());
}

TEST_F(CharToSqlTest, TextToIntegersAndFloatingPoint)
{
    const SqlTarget integer{SQL_INTEGER};
    const SqlTarget utinyint{SQL_TINYINT, {}, ENC_INVALID, {}, {}, {}, true};
    const SqlTarget ubigint{SQL_BIGINT, {}, ENC_INVALID, {}, {}, {}, true};
    RunEveryWidth({
        {" 42 ", integer, "42"},
        {"4 2", integer, "22018"},
        {"42.0", integer, "42"},
        {"42.5", integer, "22001"}, // a lost fraction is an error here
        {"\t42", integer, "22018"}, // only the space is a blank
        {"127", {SQL_TINYINT}, "127"},
        {"128", {SQL_TINYINT}, "22003 large"},
        {"-129", {SQL_TINYINT}, "22003 small"},
        {"-1", utinyint, "22003 small"},
        {"-0.5", utinyint, "22001"},
        {"-0", utinyint, "0"},
        {"1e2", {SQL_SMALLINT}, "100"},
        {"1e-2", {SQL_SMALLINT}, "22001"},
        {"18446744073709551615", ubigint, "18446744073709551615"},
        {"18446744073709551616", ubigint, "22003 large"},
        {"inf", integer, "22003 large"},
        {"", integer, "22018"},
        {"inf", {SQL_DOUBLE}, "inf"},
        {"-Infinity", {SQL_REAL}, "-inf"},
        {"nan", {SQL_FLOAT}, "nan"},
        {"1e39", {SQL_REAL}, "22003 large"},
        {"-1e39", {SQL_REAL}, "22003 small"},
        {"1e39", {SQL_DOUBLE}, "9.9999999999999994e+38"},
        {"1e-40", {SQL_REAL}, "0"},
        {"-1e-320", {SQL_DOUBLE}, "0"},
        {"1e400", {SQL_DOUBLE}, "22003 large"},
        {"  2.5  ", {SQL_REAL}, "2.5"},
        {"", {SQL_DOUBLE}, "22018"},
    });
    // +0.0, not -0.0, below the smallest normal value.
    const SqlOutcome tiny = Convert({SQL_C_CHAR, "-1e-40"}, {SQL_REAL});
    EXPECT_EQ("00000000", tiny.HexValue());
}

TEST_F(CharToSqlTest, TextToBitAndGuid)
{
    const SqlTarget bit{SQL_BIT};
    const SqlTarget guid{SQL_GUID};
    const char* const text = "01234567-89ab-cdef-0123-456789ABCDEF";
    const char* const stored = "01234567-89AB-CDEF-0123-456789ABCDEF";
    RunEveryWidth({
        // BIT: ODBC's rule for character data: a numeric literal of 0 or 1 converts, one above 0 and below 2
        // that is not 1 is 22001, one below 0 or from 2 on 22003, and any other text 22018.
        {" 1 ", bit, "1"},
        {"0", bit, "0"},
        {"1.0", bit, "1"}, // trailing zeros of the fraction change nothing
        {"+1.000", bit, "1"},
        {"-0", bit, "0"}, // zero whatever its sign
        {"-0.000e5", bit, "0"},
        {"00.", bit, "0"},
        {".0", bit, "0"},
        {"1e0", bit, "1"}, // exponent forms are numeric literals
        {"10e-1", bit, "1"},
        {"0.01E+2", bit, "1"},
        {"0.5", bit, "22001"}, // a value 0 < v < 2 other than 1 is truncated
        {"1.5", bit, "22001"},
        {"1.0000000000000000000001", bit, "22001"},
        {"0.9999999999999999999999", bit, "22001"},
        {"1e-400", bit, "22001"}, // beyond any exponent the exact type holds
        {"2", bit, "22003 large"},
        {"1.99e1", bit, "22003 large"},
        {"1e99999999999999999999", bit, "22003 large"},
        {"-0.5", bit, "22003 small"}, // below 0, however close
        {"-1", bit, "22003 small"},
        {"true", bit, "22018"}, // not a numeric literal: 22018
        {"inf", bit, "22018"},
        {"NaN", bit, "22018"},
        {"-Infinity", bit, "22018"},
        {"  ", bit, "22018"},
        {"", bit, "22018"},
        {"+", bit, "22018"},
        {".", bit, "22018"},
        {"1e", bit, "22018"},
        {"1e+", bit, "22018"},
        {"1.0.0", bit, "22018"},
        {"1 0", bit, "22018"},
        {"0x1", bit, "22018"},
        {"\t1", bit, "22018"}, // only the space is a blank
        {text, guid, stored},
        {std::string("{") + text + "}", guid, stored},
        {std::string("  ") + text + "  ", guid, stored},
        {std::string("{guid '") + text + "'}", guid, stored},
        {std::string("{GUID '") + text + "'}", guid, "22018"}, // the escape is case-sensitive
        {"01234567-89ab-cdef-0123-456789ABCDEG", guid, "22018"},
        {std::string("{") + text, guid, "22018"},
        {"01234567-89ab-cdef-0123-456789ABCDE", guid, "22018"},
        {"01234567-89ab-cdef-0123-456789ABCDEF0", guid, "22018"},
        {"", guid, "22018"},
    });
    const SqlOutcome bytes = Convert({SQL_C_CHAR, text}, guid);
    EXPECT_EQ("67452301AB89EFCD0123456789ABCDEF01", bytes.HexValue().substr(0, 34)) << "the bytes and the valid flag";
    EXPECT_EQ(20u, bytes.length);
}

TEST_F(CharToSqlTest, TextToDateTimeTypes)
{
    const SqlTarget date{SQL_TYPE_DATE};
    const SqlTarget time3{SQL_TYPE_TIME, {}, ENC_INVALID, 3};
    const SqlTarget time0{SQL_TYPE_TIME, {}, ENC_INVALID, 0};
    const SqlTarget timestamp6{SQL_TYPE_TIMESTAMP, {}, ENC_INVALID, 6};
    RunEveryWidth({
        {"2024-02-29", date, "2024-02-29"},
        {"2023-02-29", date, "22018"},
        {"0000-01-01", date, "22018"},
        {"-0044-03-15", date, "-44-03-15"},
        {"2024-1-5", date, "22018"},
        {"2024-01-05T10:00:00", date, "22018"},
        {"2024-01-05T10:00:00", timestamp6, "22018"},
        {"{d '2024-01-05'}", date, "2024-01-05"},
        {" {d '2024-01-05'}", date, "22018"},
        {"{ts '2024-01-05 00:00:00'}", date, "2024-01-05"},
        {"{ts '2024-01-05 10:00:00'}", date, "22008"},
        {"", date, "22018"},
        {"10:20:30", time3, "10:20:30.0"},
        {"{t '10:20:30'}", time3, "10:20:30.0"},
        {"   {t '10:20:30'}", time3, "10:20:30.0"},
        {"2024-01-05", time3, "22018"},
        {"2024-01-05 00:00:00", time3, "00:00:00.0"},
        {"10:20:61", time3, "10:20:61.0"},
        {"10:20:62", time3, "22018"},
        {"10:20:30.1234", time3, "22008"}, // never rounded
        {"10:20:30.1230", time3, "10:20:30.123000000"},
        {"10:20:30.0", time0, "10:20:30.0"},
        {"10:20:30.1234567890", time3, "22018"},
        {"2024-01-05 10:20:30.123456", timestamp6, "2024-01-05 10:20:30.123456000"},
        {"2024-01-05 10:20:30.1234567", timestamp6, "22008"},
        {"2024-01-05", timestamp6, "2024-01-05 00:00:00.0"},
        {"{ts '2024-01-05 10:20:30'}", timestamp6, "2024-01-05 10:20:30.0"},
        {"{ts '2024-01-05 10:20:30'", timestamp6, "22018"},
        {"  ", timestamp6, "22018"},
    });
}

TEST_F(CharToSqlTest, TimeAloneIntoTimestampTakesTodaysLocalDate)
{
    // Run again by CTest under TZ=UTC and TZ=Pacific/Kiritimati (+14), whose dates differ for most of the day.
    std::int16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    DateTimeTypesConversion::GetLocalDate(year, month, day);
    const SqlOutcome outcome = Convert({SQL_C_CHAR, "10:20:30"}, {SQL_TYPE_TIMESTAMP, {}, ENC_INVALID, 6});
    std::int16_t after = 0;
    DateTimeTypesConversion::GetLocalDate(after, month, day);
    const TDWTimestamp value = OvrinTest::ValueAs<TDWTimestamp>(outcome.value);
    std::int16_t checkYear = 0;
    std::uint16_t checkMonth = 0;
    std::uint16_t checkDay = 0;
    DateTimeTypesConversion::GetLocalDate(checkYear, checkMonth, checkDay);
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(checkYear, value.Year);
    EXPECT_EQ(checkMonth, value.Month);
    EXPECT_EQ(checkDay, value.Day);
    EXPECT_EQ(10, value.Hour);
    EXPECT_EQ(30, value.Second);
}

TEST_F(CharToSqlTest, NoAllocationOnTheCommonPaths)
{
    struct Case
    {
        CSource source;
        SqlTarget target;
    };
    const Case cases[] = {
        {{SQL_C_CHAR, "some text", ENC_UTF_8}, {SQL_VARCHAR, 20, ENC_UTF_8}},
        {{SQL_C_WCHAR, OvrinTest::Utf16Le(u"wide text"), ENC_UTF_16LE}, {SQL_WVARCHAR, 20, ENC_UTF_16LE}},
        {{SQL_C_CHAR, " 12345 "}, {SQL_INTEGER}},
        {{SQL_C_CHAR, "-12.5"}, {SQL_NUMERIC, {}, ENC_INVALID, 18, 4}},
        {{SQL_C_CHAR, "2.5e10"}, {SQL_DOUBLE}},
        {{SQL_C_CHAR, "2024-01-05 10:20:30.5"}, {SQL_TYPE_TIMESTAMP, {}, ENC_INVALID, 6}},
        {{SQL_C_CHAR, "2024-01-05"}, {SQL_TYPE_DATE}},
        {{SQL_C_WCHAR, OvrinTest::Utf16Le(u"10:20:30"), ENC_UTF_16LE}, {SQL_TYPE_TIME, {}, ENC_INVALID, 0}},
        {{SQL_C_CHAR, "1 02:03:04"}, {SQL_INTERVAL_DAY_TO_SECOND, {}, ENC_INVALID, 6, {}, 9}},
    };
    for (const Case& c : cases)
    {
        AutoPtr<SqlTypeMetadata> type = MakeSqlType(c.target);
        AutoPtr<SqlData> target = MakeTarget(*type, c.source.bytes.size());
        SqlCData source(m_cFactory, c.source.cType);
        std::string storage;
        DescribeSource(c.source, source, storage);
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
        delete converter->Convert(source, *target); // a variable-length holder may grow once
        const OvrinTest::AllocationCount count;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(nullptr, converter->Convert(source, *target)) << c.target.sqlType;
        EXPECT_EQ(0u, count.Allocations()) << "C type " << c.source.cType << " to " << c.target.sqlType;
    }
}
} // namespace
