// SQL-to-SQL text read as integers, REAL, DOUBLE, NUMERIC, BIT and GUID: blanks, the special words, the results of
// each reader, and the same table from narrow text, UTF-16LE and UTF-32BE (a character above U+00FF fails when the
// text is narrowed); the GUID class's conversion of application buffers.
#include "TypedDataWrapper/Conversions/CharToGuidCvt.h"

#include "SqlToSqlConversionTest.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>

#include <cstring>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlTextReadersCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;
using OvrinTest::TypeOf;

const SqlType VARCHAR{SQL_VARCHAR, 60, ENC_UTF_8};
const SqlType NUMERIC_5_2{SQL_NUMERIC, std::nullopt, ENC_INVALID, 5, 2};

/// A text as UTF-16LE or UTF-32BE bytes (code points given as UTF-32).
std::string Encode(std::u32string_view in_text, EncodingType in_encoding)
{
    std::string bytes;
    for (char32_t c : in_text)
    {
        if (ENC_UTF_16LE == in_encoding)
            bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        else
            bytes += std::string{'\0', static_cast<char>(c >> 16), static_cast<char>((c >> 8) & 0xFF),
                                 static_cast<char>(c & 0xFF)};
    }
    return bytes;
}

class SqlToSqlTextReadersTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    /// The environment's locale is in force (a German one in the de_DE run), which no text may follow.
    void SetUp() override
    {
        SqlToSqlConversionTest::SetUp();
        ASSERT_TRUE(m_locale.IsSet()) << "the environment's locale is not installed or not in force";
    }

    const OvrinTest::EnvironmentLocale m_locale;

    /// The outcome of the text (ASCII, or code points above U+007F for the wide forms only) into the target, from a
    /// narrow VARCHAR (when the text is ASCII), a UTF-16LE WVARCHAR and a UTF-32BE WLONGVARCHAR: all must agree.
    std::string Read(std::u32string_view in_text, const SqlType& in_target)
    {
        bool ascii = true;
        std::string narrow;
        for (char32_t c : in_text)
        {
            ascii = ascii && c < 0x80;
            narrow.push_back(static_cast<char>(c));
        }
        const OvrinTest::SqlOutcome utf16 =
            Convert({SQL_WVARCHAR, 60, ENC_UTF_16LE}, Encode(in_text, ENC_UTF_16LE), in_target);
        const OvrinTest::SqlOutcome utf32 =
            Convert({SQL_WLONGVARCHAR, 60, ENC_UTF_32BE}, Encode(in_text, ENC_UTF_32BE), in_target);
        EXPECT_EQ(utf16.Brief(), utf32.Brief()) << narrow;
        EXPECT_EQ(utf16.convertedLength, utf32.convertedLength) << narrow;
        if (ascii)
        {
            const OvrinTest::SqlOutcome narrowOutcome = Convert(VARCHAR, narrow, in_target);
            EXPECT_EQ(narrowOutcome.Brief(), utf16.Brief()) << narrow;
            EXPECT_EQ(narrowOutcome.Shown(), utf16.Shown()) << narrow;
        }
        EXPECT_EQ(static_cast<std::int64_t>(GetTDWImageSize(utf16.type)), utf16.convertedLength)
            << "set before the text is read: " << narrow;
        return utf16.Brief();
    }
};

/// One text through every reader: SINTEGER, UTINYINT, DOUBLE, REAL, NUMERIC(5,2), BIT, GUID.
struct Row
{
    std::u32string text;
    const char* integer;
    const char* unsignedTiny;
    const char* doubleValue;
    const char* real;
    const char* exact;
    const char* bit;
    const char* guid;
    const char* what;
};

TEST_F(SqlToSqlTextReadersTest, EveryReaderNarrowAndWide)
{
    const char* L = "22003 large";
    const char* S = "22003 small";
    const char* I = "22003 invalid";
    const char* X = "22018";
    const char* D = "01S07 down";
    const char* U = "01S07 up";
    const Row rows[] = {
        {U"  42  ", "42", "42", "42", "42", "42.00", L, I, "blanks around"},
        {U"", X, X, X, X, X, I, I, "empty"},
        {U"   ", X, X, X, X, X, I, I, "blanks only"},
        {U"4 2", X, X, X, X, X, X, I, "an inner blank"},
        {U"\t42", X, X, "42", "42", X, X, I, "a tab is no blank (the floating reader skips white space)"},
        {U"Inf", L, L, "inf", "inf", L, I, I, "a prefix of INFINITY"},
        {U"iNfInItY", L, L, "inf", "inf", L, I, I, "any case"},
        {U"-inf", S, S, "-inf", "-inf", S, I, I, "negative infinity"},
        {U"nan", I, I, "nan", "nan", I, I, I, "NaN"},
        {U"+inf", X, X, L, L, X, X, I, "no plus sign on a word; the floating reader reads infinity"},
        {U"infinite", X, X, X, X, X, X, I, "longer than the word"},
        {U"NaNs", X, X, X, X, X, X, I, "longer than NaN"},
        {U"127", "127", "127", "127", "127", "127.00", L, I, "digits"},
        {U"-1", "-1", S, "-1", "-1", "-1.00", S, I, "negative"},
        {U"-0.5", U, U, "-0.5", "-0.5", "-0.50", S, I, "integral part zero"},
        {U"12.7", D, D, "12.699999999999999", "12.6999998", "12.70", L, I, "a fraction"},
        {U"-12.7", U, S, "-12.699999999999999", "-12.6999998", "-12.70", S, I, "a negative fraction"},
        {U"1.2e1", "12", "12", "12", "12", "12.00", L, I, "an exponent"},
        {U"0.5", D, D, "0.5", "0.5", "0.50", U, I, "between 0 and 1"},
        {U"1.5", D, D, "1.5", "1.5", "1.50", D, I, "between 1 and 2"},
        {U" 1.0 ", "1", "1", "1", "1", "1.00", "1", I, "one"},
        {U"1e-400", D, D, "0", "0", D, U, I, "below the smallest double"},
        {U"1e400", L, L, L, L, L, L, I, "beyond the double range"},
        {U"-1e400", S, S, S, S, S, S, I, "below it"},
        {U"3.4028234663852886e38", L, L, "3.4028234663852886e+38", L, L, L, I, "the largest float itself"},
        {U"1e-39", D, D, "9.9999999999999993e-40", "0", D, U, I, "a float subnormal"},
        {U"-1e-39", U, U, "-9.9999999999999993e-40", "0", D, S, I, "also negative: +0.0"},
        {U"2147483648", L, L, "2147483648", "2.14748365e+09", L, L, I, "2^31"},
        {U"abc", X, X, X, X, X, X, I, "not a number"},
        {U"6F9619FF-8B86-D011-B42D-00CF4FC964FF", X, X, X, X, X, X, "6F9619FF-8B86-D011-B42D-00CF4FC964FF", "GUID"},
        {U"\u00e9", X, X, X, X, X, X, I, "U+00E9 narrows; the readers refuse it"},
        {U"1\u20ac", X, X, X, X, X, X, X, "U+20AC cannot be narrowed"},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.integer, Read(row.text, TypeOf(TDW_SQL_SINTEGER))) << row.what;
        EXPECT_EQ(row.unsignedTiny, Read(row.text, TypeOf(TDW_SQL_UTINYINT))) << row.what;
        EXPECT_EQ(row.doubleValue, Read(row.text, TypeOf(TDW_SQL_DOUBLE))) << row.what;
        EXPECT_EQ(row.real, Read(row.text, TypeOf(TDW_SQL_REAL))) << row.what;
        EXPECT_EQ(row.exact, Read(row.text, NUMERIC_5_2)) << row.what;
        EXPECT_EQ(row.bit, Read(row.text, TypeOf(TDW_SQL_BIT))) << row.what;
        EXPECT_EQ(row.guid, Read(row.text, TypeOf(TDW_SQL_GUID))) << row.what;
    }
}

TEST_F(SqlToSqlTextReadersTest, WhatEachReaderStores)
{
    // The integer reader stores the overflow test's value on 22003 and the integral part with 01S07.
    EXPECT_EQ("12", Convert(VARCHAR, "12.7", TypeOf(TDW_SQL_SINTEGER)).Shown());
    EXPECT_EQ("-12", Convert(VARCHAR, "-12.7", TypeOf(TDW_SQL_SINTEGER)).Shown());
    EXPECT_EQ("0", Convert(VARCHAR, "-0.5", TypeOf(TDW_SQL_UTINYINT)).Shown());
    // The words are values of the floating types: a quiet NaN of each width.
    const OvrinTest::SqlOutcome nanDouble = Convert(VARCHAR, "NAN", TypeOf(TDW_SQL_FLOAT));
    EXPECT_EQ("000000000000F87F", nanDouble.HexValue());
    EXPECT_EQ("0000C07F", Convert(VARCHAR, "nan", TypeOf(TDW_SQL_REAL)).HexValue());
    EXPECT_EQ("0000000000000000", Convert(VARCHAR, "-1e-400", TypeOf(TDW_SQL_DOUBLE)).HexValue()) << "+0.0";
    EXPECT_EQ("3.40282347e+38", Convert(VARCHAR, "3.4028234e38", TypeOf(TDW_SQL_REAL)).Shown()) << "nearest float";
    // The exact reader fits the value to the target; DECIMAL has no precision test.
    EXPECT_EQ("12.34", Convert(VARCHAR, " 12.345 ", NUMERIC_5_2).Shown());
    EXPECT_EQ("22003 large", Convert(VARCHAR, "1234.5", NUMERIC_5_2).result);
    EXPECT_EQ("1234.50", Convert(VARCHAR, "1234.5", {SQL_DECIMAL, std::nullopt, ENC_INVALID, 5, 2}).Brief());
    // BIT stores the cut value with its warning.
    EXPECT_EQ("0", Convert(VARCHAR, "0.5", TypeOf(TDW_SQL_BIT)).Shown());
    EXPECT_EQ("1", Convert(VARCHAR, "1.5", TypeOf(TDW_SQL_BIT)).Shown());
}

TEST_F(SqlToSqlTextReadersTest, GuidForms)
{
    const std::string guid = "6F9619FF-8B86-D011-B42D-00CF4FC964FF";
    struct Case
    {
        std::string text;
        std::string expected;
        const char* what;
    };
    const Case cases[] = {
        {guid, guid, "bare"},
        {"{" + guid + "}", guid, "in braces"},
        {"  {guid '" + guid + "'}  ", guid, "the escape, blanks around"},
        {"{guid '" + std::string("6f9619ff-8b86-d011-b42d-00cf4fc964ff") + "'}", guid, "lower-case digits"},
        {"{GUID '" + guid + "'}", "22003 invalid", "the escape is written exactly"},
        {"{guid  '" + guid + "'}", "22003 invalid", "one blank"},
        {"{" + guid, "22003 invalid", "an open brace"},
        {guid.substr(1), "22003 invalid", "short"},
        {"   ", "22003 invalid", "blanks only"},
    };
    for (const Case& c : cases)
    {
        const OvrinTest::SqlOutcome outcome = Convert(VARCHAR, c.text, TypeOf(TDW_SQL_GUID));
        EXPECT_EQ(c.expected, outcome.result.empty() ? outcome.Shown() : outcome.result) << c.what;
    }
}

TEST_F(SqlToSqlTextReadersTest, GuidFromApplicationBuffers)
{
    // Wide application text is in the driver manager's encoding.
    const EncodingType saved = ovrin_wstring::s_driverManagerEncoding;
    ovrin_wstring::s_driverManagerEncoding = ENC_UTF_16LE;
    AutoPtr<SqlTypeMetadata> guidType = MakeSqlType(TypeOf(TDW_SQL_GUID));
    AutoPtr<SqlData> target = MakeTarget(*guidType, 1);
    struct Case
    {
        OvrinTest::CSource source;
        std::string expected;
        bool wide;
    };
    const Case cases[] = {
        {{SQL_C_CHAR, " {6F9619FF-8B86-D011-B42D-00CF4FC964FF}"}, "6F9619FF-8B86-D011-B42D-00CF4FC964FF", false},
        {{SQL_C_CHAR, "{GUID '6F9619FF-8B86-D011-B42D-00CF4FC964FF'}"}, "22018", false},
        {{SQL_C_WCHAR, OvrinTest::Widen("6F9619FF-8B86-D011-B42D-00CF4FC964FF", ENC_UTF_16LE)},
         "6F9619FF-8B86-D011-B42D-00CF4FC964FF",
         true},
        {{SQL_C_WCHAR, OvrinTest::Widen("x", ENC_UTF_16LE)}, "22018", true},
    };
    for (const Case& c : cases)
    {
        SqlCData source(m_cFactory, c.source.cType);
        std::string storage;
        DescribeSource(c.source, source, storage);
        AutoPtr<ConversionResult> result;
        if (c.wide)
        {
            CharToGuidCvt<wchar_t*> converter;
            result.Reset(static_cast<ICToSqlConverter&>(converter).Convert(source, *target));
        }
        else
        {
            CharToGuidCvt<char*> converter;
            result.Reset(static_cast<ICToSqlConverter&>(converter).Convert(source, *target));
        }
        TDWGuid guid;
        std::memcpy(static_cast<void*>(&guid), target->GetBuffer(), sizeof guid);
        char text[40];
        guid.ToCharArray(text, true);
        EXPECT_EQ(c.expected, result ? OvrinTest::DescribeResult(result.Get()) : std::string(text));
    }
    SqlCData nullSource(m_cFactory, SQL_C_CHAR);
    std::string storage;
    DescribeSource({SQL_C_CHAR, "", ENC_INVALID, -1, std::nullopt, std::nullopt, std::nullopt, true}, nullSource,
                   storage);
    CharToGuidCvt<char*> converter;
    AutoPtr<ConversionResult> result(static_cast<ICToSqlConverter&>(converter).Convert(nullSource, *target));
    EXPECT_TRUE(target->IsNull());
    ovrin_wstring::s_driverManagerEncoding = saved;
}
} // namespace SqlToSqlTextReadersCases
