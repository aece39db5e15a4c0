// C interval parameters as character literals: every kind's field text, the order of the checks (field validity,
// leading digits, fraction digits, fit), the padding option from the SQL description or the builder's source, and the
// same literal as UTF-16LE, UTF-16BE, UTF-32LE and UTF-32BE code units.
#include "Support/Exceptions/BadPrecisionException.h"
#include "TypedDataWrapper/ConversionFunctors/CIntervalTypesConversion.h"

#include "CToSqlConversionTest.h"
#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace CIntervalToCharacterCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlTarget;

/// An application interval structure: the five words of intval (year, month share day and hour), the sign and a tag.
std::string IntervalBytes(std::initializer_list<std::uint32_t> in_words, short in_sign, int in_tag = 0)
{
    // Zeroing the whole structure first fixes the fields and padding that no argument sets, so the
    // bytes handed to the converter are the same on every run.
    SQL_INTERVAL_STRUCT value;
    std::memset(&value, 0, sizeof value);
    // The default tag 0 matches none of the SQL_IS_ constants, so the cases that leave it out pass
    // only if the conversion goes by the C type code.
    value.interval_type = static_cast<SQLINTERVAL>(in_tag);
    value.interval_sign = in_sign;
    // Words the caller leaves out stay zero, so {5, 3} means year 5, month 3, or day 5, hour 3
    // with no minutes, seconds or fraction. The list must hold at most five words, because the
    // loop does not check the bound.
    std::uint32_t words[5] = {};
    std::size_t i = 0;
    for (std::uint32_t word : in_words)
        words[i++] = word;
    // intval is a union of year_month and day_second, so one copy of five 32-bit words fills
    // either view: word 0 is the year or day, word 1 the month or hour, then minute, second and
    // fraction.
    std::memcpy(&value.intval, words, sizeof words);
    return OvrinTest::ValueBytes(value);
}

// Runs one complete conversion per call with a fresh type, target, source and converter. The only
// state that carries over between calls in a test is the conversion flags source associated with
// m_sqlFactory or m_factory.
class CIntervalToCharacterTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// The literal written, or the result and its message key ("22015 invalid InvalidLeadingPrecision"); a result that
    /// leaves a literal is followed by it after " | ".
    std::string Literal(short in_cType, const std::string& in_bytes, int in_leading, short in_fraction,
                        const SqlTarget& in_target)
    {
        // The SQL type has to exist before the target, which is made from it. It also carries the
        // column length that the literal must fit.
        AutoPtr<SqlTypeMetadata> type = MakeSqlType(in_target);
        AutoPtr<SqlData> target = MakeTarget(*type, in_bytes.size());
        SqlCData source(m_cFactory, in_cType);
        // DescribeSource takes this string by reference. It is declared at method scope so that it
        // is still alive when Convert reads the source.
        std::string storage;
        OvrinTest::CSource described{in_cType, in_bytes};
        // The two precisions belong to the C side: P limits the digits of the leading field, F the
        // digits of the fraction. The SQL target supplies only the length and the encoding.
        described.leadingPrecision = in_leading;
        described.precision = in_fraction;
        DescribeSource(described, source, storage);
        // Precisions outside 0 to 9 end the call with an exception, so such a case never reaches
        // Convert and has no result to describe.
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
        // A null result means success. Otherwise the AutoPtr deletes the result when the method
        // returns.
        AutoPtr<ConversionResult> result(converter->Convert(source, *target));
        // The text is taken by length, not up to a terminator, because wide literals contain zero
        // bytes. It is read before the result is looked at, since one kind of failure still leaves
        // a literal.
        std::string text(reinterpret_cast<const char*>(target->GetBuffer()), target->GetLength());
        if (!result.Get())
            return text;
        // The message key is added because the SQLSTATE alone is not enough: a bad field, too many
        // leading digits and too many fraction digits all give "22015 invalid".
        const std::string key =
            OvrinTest::DescribeResult(result.Get()) + " " + OvrinTest::Text(result->GetMessageKey());
        // Only the fraction failure is shown with its text, for example "22015 invalid
        // InvalidFractionalPrecision | 7.000". For the other failures the buffer's content is not
        // part of what the tests promise.
        return "InvalidFractionalPrecision" == OvrinTest::Text(result->GetMessageKey()) ? key + " | " + text : key;
    }
};

// One conversion into a wide enough VARCHAR, with the text that Literal must return for it.
struct LiteralCase
{
    // This code alone selects the words that are read: with {7, 9, 11}, DAY would give 7, HOUR 9
    // and MINUTE 11.
    short cType;
    std::string bytes;
    // P counts the digits of the leading field only. 100 hours pass at P 3 and fail at P 2, while
    // a trailing field is held to its own range, such as 0 to 59 for minutes.
    int leading;
    // F is also the width of the fraction, which is filled with zeros on the left: 7000 at F 6
    // becomes ".007000" and 12 at F 3 becomes ".012". At F 0 the point and the fraction are both
    // left out.
    short fraction;
    const char* expected;
    const char* what;
};

// Several cases break two rules at once to fix which is reported. 100 hours and 75 minutes at P 2
// report the minute, not the three hour digits; 123 seconds with fraction 1234 at P 2 and F 3
// report the leading digits, not the fraction. A field's upper limit depends on its place: a
// leading hour may be 25 and a lone month 12, but a trailing hour stops at 23 and a trailing month
// at 11.
TEST_F(CIntervalToCharacterTest, EveryKindAndTheOrderOfTheChecks)
{
    // Both strings have the form Literal builds: SQLSTATE, kind of failure, then message key.
    const char* FIELD = "22015 invalid IntervalFieldOverflow";
    const char* LEADING = "22015 invalid InvalidLeadingPrecision";
    // clang-format off
    const LiteralCase cases[] = {
        {SQL_C_INTERVAL_DAY_TO_SECOND, IntervalBytes({3, 4, 5, 6, 7000}, 0), 2, 6, "3 04:05:06.007000", "the full literal"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, IntervalBytes({3, 4, 5, 6, 7000}, 1), 2, 6, "-3 04:05:06.007000", "negative"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, IntervalBytes({3, 4, 5, 6, 7000}, 0), 2, 0, "3 04:05:06", "F 0: no fraction"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, IntervalBytes({3, 24, 5, 6, 0}, 0), 2, 6, FIELD, "hour 24"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, IntervalBytes({3, 4, 5, 6, 1000000000}, 0), 2, 6, FIELD, "fraction 10^9"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, IntervalBytes({999999999, 23}, 0), 9, 6, "999999999 23", "the largest day"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, IntervalBytes({1000000000, 23}, 0), 9, 6, FIELD, "day 10^9"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, IntervalBytes({5, 24}, 0), 2, 6, FIELD, "hour 24 after a day"},
        {SQL_C_INTERVAL_DAY_TO_MINUTE, IntervalBytes({5, 4, 60}, 0), 2, 6, FIELD, "minute 60"},
        {SQL_C_INTERVAL_DAY_TO_MINUTE, IntervalBytes({5, 4, 3}, 1), 2, 6, "-5 04:03", "day to minute"},
        {SQL_C_INTERVAL_HOUR_TO_MINUTE, IntervalBytes({0, 100, 7}, 0), 3, 6, "100:07", "three hour digits at P 3"},
        {SQL_C_INTERVAL_HOUR_TO_MINUTE, IntervalBytes({0, 100, 7}, 0), 2, 6, LEADING, "three hour digits at P 2"},
        {SQL_C_INTERVAL_HOUR_TO_MINUTE, IntervalBytes({0, 100, 75}, 0), 2, 6, FIELD, "validity before the leading digits"},
        {SQL_C_INTERVAL_HOUR_TO_SECOND, IntervalBytes({0, 25, 0, 59, 5}, 0), 2, 1, "25:00:59.5", "an hour above 23 leads"},
        {SQL_C_INTERVAL_MINUTE_TO_SECOND, IntervalBytes({0, 0, 7, 9, 123}, 0), 2, 0, "7:09", "F 0 ignores the fraction"},
        {SQL_C_INTERVAL_MINUTE_TO_SECOND, IntervalBytes({0, 0, 7, 60, 0}, 0), 2, 0, FIELD, "second 60"},
        {SQL_C_INTERVAL_SECOND, IntervalBytes({0, 0, 0, 7, 12}, 0), 2, 3, "7.012", "second"},
        {SQL_C_INTERVAL_SECOND, IntervalBytes({0, 0, 0, 7, 1234}, 0), 2, 3,
         "22015 invalid InvalidFractionalPrecision | 7.000", "a fraction of four digits at F 3: zeros written"},
        {SQL_C_INTERVAL_SECOND, IntervalBytes({0, 0, 0, 123, 1234}, 0), 2, 3, LEADING, "leading digits before fraction"},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, IntervalBytes({5, 3}, 0), 2, 6, "5-03", "year to month"},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, IntervalBytes({5, 12}, 0), 2, 6, FIELD, "month 12"},
        {SQL_C_INTERVAL_MONTH, IntervalBytes({0, 12}, 0), 2, 6, "12", "a single month may be 12"},
        {SQL_C_INTERVAL_MONTH, IntervalBytes({0, 999999999}, 0), 9, 6, "999999999", "up to 999,999,999"},
        {SQL_C_INTERVAL_YEAR, IntervalBytes({1000000000}, 0), 9, 6, FIELD, "a year of 10^9"},
        {SQL_C_INTERVAL_DAY, IntervalBytes({0}, 0), 2, 6, "0", "zero"},
        {SQL_C_INTERVAL_DAY, IntervalBytes({0}, 1), 2, 6, "-0", "a negative zero"},
        {SQL_C_INTERVAL_DAY, IntervalBytes({7}, 0), 0, 6, LEADING, "P 0 refuses every value"},
        {SQL_C_INTERVAL_DAY, IntervalBytes({7}, 2), 2, 6, "7", "sign 2 is positive"},
        {SQL_C_INTERVAL_DAY, IntervalBytes({7}, -1), 2, 6, "7", "sign -1 is positive"},
        {SQL_C_INTERVAL_DAY, IntervalBytes({7}, 0, SQL_IS_YEAR), 2, 6, "7", "interval_type is never read"},
        {SQL_C_INTERVAL_YEAR, IntervalBytes({7, 9}, 0, SQL_IS_DAY), 2, 6, "7", "YEAR reads the first word"},
        {SQL_C_INTERVAL_HOUR, IntervalBytes({7, 9}, 0), 2, 6, "9", "HOUR reads the second word"},
        {SQL_C_INTERVAL_MINUTE, IntervalBytes({7, 9, 11}, 0), 2, 6, "11", "MINUTE reads the third word"},
    };
    // clang-format on
    const SqlTarget varchar{SQL_VARCHAR, 40};
    // No literal here comes near 40 characters, so the column length cannot be the cause of a
    // failure in this table.
    for (const LiteralCase& c : cases)
        EXPECT_EQ(c.expected, Literal(c.cType, c.bytes, c.leading, c.fraction, varchar)) << c.what;
}

// A literal either fits whole or is refused with 22001. The length counts every character,
// including the sign and the separators.
TEST_F(CIntervalToCharacterTest, TheColumnBoundsTheLiteralWhichIsNeverCut)
{
    const SqlTarget char3{SQL_CHAR, 3};
    // Three digits fill the three characters exactly, which shows that the limit itself is
    // allowed.
    EXPECT_EQ("123", Literal(SQL_C_INTERVAL_DAY, IntervalBytes({123}, 0), 3, 6, char3));
    EXPECT_EQ("22001 StrRightTruncErr", Literal(SQL_C_INTERVAL_DAY, IntervalBytes({123}, 1), 3, 6, char3))
        << "the sign makes four characters";
    EXPECT_EQ("22001 StrRightTruncErr", Literal(SQL_C_INTERVAL_DAY, IntervalBytes({1}, 0), 3, 6, {SQL_CHAR, 0}))
        << "a column of length 0";
    // Four fraction digits at F 3 first give the fraction's result and the text "7.000". Those
    // five characters then exceed the column's four, and the truncation result is the one
    // returned.
    EXPECT_EQ("22001 StrRightTruncErr",
              Literal(SQL_C_INTERVAL_SECOND, IntervalBytes({0, 0, 0, 7, 1234}, 0), 2, 3, {SQL_VARCHAR, 4}))
        << "the fraction's result replaced when the literal then does not fit";
    // Without a flags source the day stays "7" even at P 9, while the fraction is still filled to
    // nine digits: 4 becomes ".000000004".
    EXPECT_EQ("-7 01:02:03.000000004",
              Literal(SQL_C_INTERVAL_DAY_TO_SECOND, IntervalBytes({7, 1, 2, 3, 4}, 1), 9, 9, {SQL_VARCHAR, 100}))
        << "P 9 and F 9";
}

// The fields are valid and the column is wide enough, so only the precisions can be at fault. Each
// pair puts one of them a single step outside its range, at 10 or at -1, and leaves the other
// valid.
TEST_F(CIntervalToCharacterTest, PrecisionsOutsideZeroToNineAreRefusedWhenBuilt)
{
    // The builder sizes the literal from the precisions: outside 0 to 9 no converter is made.
    for (const auto& [leading, fraction] : {std::pair<int, short>{10, 6}, {2, 10}, {-1, 6}, {2, -1}})
        EXPECT_THROW(Literal(SQL_C_INTERVAL_DAY_TO_SECOND, IntervalBytes({1}, 0), leading, fraction, {SQL_VARCHAR, 40}),
                     BadPrecisionException)
            << leading << ", " << fraction;
}

// The steps depend on their order, because each association stays in force for the calls after it.
// The builder's source must therefore be set after the checks of the description's source.
TEST_F(CIntervalToCharacterTest, PaddingFromTheDescriptionThenTheBuildersSource)
{
    const std::string value = IntervalBytes({3, 4, 5, 6, 7000}, 1);
    const SqlTarget varchar{SQL_VARCHAR, 40};
    EXPECT_EQ("-3 04:05:06.007000", Literal(SQL_C_INTERVAL_DAY_TO_SECOND, value, 4, 6, varchar)) << "no source";
    // Both flag objects live to the end of the test body, so they outlast every conversion that
    // may consult them.
    OvrinTest::FixedConversionFlags pad(true);
    OvrinTest::FixedConversionFlags noPad(false);
    m_sqlFactory.AssociateConversionFlagsSource(pad);
    // Padding fills the leading field to P digits, after the sign: 3 at P 4 becomes "-0003". The
    // other fields have a fixed width already.
    EXPECT_EQ("-0003 04:05:06.007000", Literal(SQL_C_INTERVAL_DAY_TO_SECOND, value, 4, 6, varchar))
        << "the description's source";
    EXPECT_EQ("-05-03", Literal(SQL_C_INTERVAL_YEAR_TO_MONTH, IntervalBytes({5, 3}, 1), 2, 6, varchar));
    // Zero is padded like any other value, to P zeros and not to a single one.
    EXPECT_EQ("00", Literal(SQL_C_INTERVAL_DAY, IntervalBytes({0}, 0), 2, 6, varchar));
    EXPECT_EQ("123", Literal(SQL_C_INTERVAL_DAY, IntervalBytes({123}, 0), 3, 6, varchar)) << "already P digits";
    // The length adds up as 1 for the sign, 9 for the day, 1 for the space, 8 for the time, 1 for
    // the point and 9 for the fraction, which makes 29.
    EXPECT_EQ("-000000007 01:02:03.000000004",
              Literal(SQL_C_INTERVAL_DAY_TO_SECOND, IntervalBytes({7, 1, 2, 3, 4}, 1), 9, 9, {SQL_VARCHAR, 29}))
        << "the longest literal (29 characters, one less than its bound) in a column of its length";
    // The description's source still asks for padding here, so an unpadded literal can only come
    // from the builder's.
    m_factory.AssociateConversionFlagsSource(noPad);
    EXPECT_EQ("-3 04:05:06.007000", Literal(SQL_C_INTERVAL_DAY_TO_SECOND, value, 4, 6, varchar))
        << "the builder's source wins";
    // The description is switched off before the builder is switched on, so the two disagree again
    // and the padded result shows which one decided.
    m_sqlFactory.AssociateConversionFlagsSource(noPad);
    m_factory.AssociateConversionFlagsSource(pad);
    EXPECT_EQ("-0003 04:05:06.007000", Literal(SQL_C_INTERVAL_DAY_TO_SECOND, value, 4, 6, varchar))
        << "the builder's source wins either way";
}

TEST_F(CIntervalToCharacterTest, WideTargetsTakeOneCodeUnitPerCharacter)
{
    const std::string value = IntervalBytes({5, 3}, 0);
    // The explicit length keeps the zero bytes in the expected string. Before a digit the zero
    // byte is written as \000, since an octal escape takes up to three digits and a shorter one
    // would swallow the digit.
    EXPECT_EQ(std::string("5\0-\0000\0003\0", 8),
              Literal(SQL_C_INTERVAL_YEAR_TO_MONTH, value, 2, 6, {SQL_WVARCHAR, 40, ENC_UTF_16LE}));
    EXPECT_EQ(std::string("\0005\000-\0000\0003", 8),
              Literal(SQL_C_INTERVAL_YEAR_TO_MONTH, value, 2, 6, {SQL_WVARCHAR, 40, ENC_UTF_16BE}));
    // Four characters of four bytes each make 16 bytes, with the character in the last byte of
    // each group.
    EXPECT_EQ(std::string("\0\0\0005\0\0\000-\0\0\0000\0\0\0003", 16),
              Literal(SQL_C_INTERVAL_YEAR_TO_MONTH, value, 2, 6, {SQL_WLONGVARCHAR, 40, ENC_UTF_32BE}));
    // The sign makes "-5-03" five characters, one more than the wide column's length.
    EXPECT_EQ("22001 StrRightTruncErr",
              Literal(SQL_C_INTERVAL_YEAR_TO_MONTH, IntervalBytes({5, 3}, 1), 2, 6, {SQL_WCHAR, 4, ENC_UTF_16LE}))
        << "five characters into a column of four";
}
/// The code units of ASCII text in an encoding: the character in the low-order byte.
std::string WidenLiteral(const std::string& in_text, EncodingType in_encoding)
{
    std::string bytes;
    for (char c : in_text)
    {
        // The braces build the string from the listed bytes. With parentheses, two arguments would
        // mean a count and a fill character. The last branch takes any encoding not tested before
        // it, so UTF-32BE is the only other one to pass.
        if (ENC_UTF_16LE == in_encoding)
            bytes += std::string{c, '\0'};
        else if (ENC_UTF_16BE == in_encoding)
            bytes += std::string{'\0', c};
        else if (ENC_UTF_32LE == in_encoding)
            bytes += std::string{c, '\0', '\0', '\0'};
        else
            bytes += std::string{'\0', '\0', '\0', c};
    }
    return bytes;
}

// The narrow literal is the reference and the wide ones are derived from it, so a kind, a padding
// source and an encoding are checked in every combination: 13 kinds, 4 paddings, and one narrow
// and four wide targets.
TEST_F(CIntervalToCharacterTest, EveryKindNarrowAndWideWithEachPaddingSource)
{
    struct KindCase
    {
        short cType;
        const char* unpadded; // the literal at P 3 and F 2 of the fields 7, 8, 9, 10 and fraction 11, negative
        const char* padded;
    };
    // clang-format off
    const KindCase kinds[] = {
        {SQL_C_INTERVAL_DAY, "-7", "-007"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, "-7 08", "-007 08"},
        {SQL_C_INTERVAL_DAY_TO_MINUTE, "-7 08:09", "-007 08:09"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, "-7 08:09:10.11", "-007 08:09:10.11"},
        {SQL_C_INTERVAL_HOUR, "-8", "-008"},
        {SQL_C_INTERVAL_HOUR_TO_MINUTE, "-8:09", "-008:09"},
        {SQL_C_INTERVAL_HOUR_TO_SECOND, "-8:09:10.11", "-008:09:10.11"},
        {SQL_C_INTERVAL_MINUTE, "-9", "-009"},
        {SQL_C_INTERVAL_MINUTE_TO_SECOND, "-9:10.11", "-009:10.11"},
        {SQL_C_INTERVAL_MONTH, "-8", "-008"},
        {SQL_C_INTERVAL_SECOND, "-10.11", "-010.11"},
        {SQL_C_INTERVAL_YEAR, "-7", "-007"},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, "-7-08", "-007-08"},
    };
    // clang-format on
    const std::string value = IntervalBytes({7, 8, 9, 10, 11}, 1);
    OvrinTest::FixedConversionFlags on(true);
    OvrinTest::FixedConversionFlags off(false);
    // Padding from the description's source, from the builder's, or from both (the builder's wins).
    struct PaddingCase
    {
        OvrinTest::FixedConversionFlags* description;
        OvrinTest::FixedConversionFlags* builder;
        bool padded;
        const char* what;
    };
    // The order of the rows matters. A row with a null builder leaves the builder's source as it
    // is, so both such rows must come before the first one that sets it; later they would run with
    // the builder's source still in force.
    const PaddingCase paddings[] = {{&off, nullptr, false, "description off"},
                                    {&on, nullptr, true, "description on"},
                                    {&off, &on, true, "builder on wins"},
                                    {&on, &off, false, "builder off wins"}};
    for (const PaddingCase& padding : paddings)
    {
        m_sqlFactory.AssociateConversionFlagsSource(*padding.description);
        if (padding.builder)
            m_factory.AssociateConversionFlagsSource(*padding.builder);
        for (const KindCase& kind : kinds)
        {
            // The same five words serve every kind, and each picks its own: DAY and YEAR start at
            // 7, HOUR and MONTH at 8, MINUTE at 9 and SECOND at 10. At P 3 the padded 7 is "007",
            // and at F 2 the fraction 11 is ".11".
            const std::string expected = padding.padded ? kind.padded : kind.unpadded;
            EXPECT_EQ(expected, Literal(kind.cType, value, 3, 2, {SQL_VARCHAR, 40}))
                << kind.cType << ", " << padding.what;
            for (EncodingType encoding : {ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE, ENC_UTF_32BE})
                EXPECT_EQ(WidenLiteral(expected, encoding),
                          Literal(kind.cType, value, 3, 2, {SQL_WVARCHAR, 40, encoding}))
                    << kind.cType << ", " << padding.what << ", encoding " << encoding;
        }
    }
}
} // namespace CIntervalToCharacterCases
