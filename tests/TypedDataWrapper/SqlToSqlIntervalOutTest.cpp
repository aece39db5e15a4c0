// SQL-to-SQL intervals into text and numbers: the literal (never cut, padded by the option, checked for validity and
// the leading precision, single fields included), wide code units, single fields and seconds as integers and exact
// numbers, and the multi-field kinds refused with 07006 whatever the source.
#include "TypedDataWrapper/Conversions/STSIntervalMultiFieldCvt.h"

#include "IntervalVectorFields.h"
#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlIntervalOutCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;

// One row of a table test, turned into a conversion by ConvertCase and compared with the string it
// returns. That string has three forms: a bare value such as "3 04", a value with a warning such
// as "2 ; 01S07 down FractionalTrunc", or an error such as "22015 invalid IntervalFieldOverflow"
// with no value. The sign is a flag beside unsigned fields, which is how a row can ask for a
// negative zero: {0, 5} with the flag set gives "-0 05".
struct OutCase
{
    TDWType source;
    // Leading field first, and just the fields of the kind: {3, 4} is three days and four hours.
    // The list refers to an array it does not own, so a copy of a row must not outlive the row it
    // came from.
    std::initializer_list<std::uint32_t> fields;
    // Counts units of the source's last fraction digit, so its meaning depends on the precision: 7
    // at precision 3 is .007, while 7000 at precision 6 is .007000.
    std::uint32_t fraction;
    bool negative;
    int leading;     // the source's leading precision
    short precision; // the source's fraction precision
    SqlType target;
    const char* expected; // text: its characters; numbers: Shown; or the result and its key
    const char* what;
};

class SqlToSqlIntervalOutTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    /// The outcome: the target's value (text as its characters) and " ; " with a warning, or an error with its key
    /// (the target's bytes then unchanged, checked here).
    std::string ConvertCase(const OutCase& in_case, bool in_isNull = false)
    {
        SqlType sourceType{OvrinTest::SqlTypeCode(in_case.source)};
        // Both precisions must be set before the metadata is made, because they change the outcome
        // for the same fields: {100, 1} is refused at leading precision 2 for having three digits.
        sourceType.leadingPrecision = in_case.leading;
        sourceType.precision = in_case.precision;
        AutoPtr<SqlTypeMetadata> source = MakeSqlType(sourceType);
        AutoPtr<SqlTypeMetadata> target = MakeSqlType(in_case.target);
        AutoPtr<SqlData> sourceData = MakeSource(
            *source, OvrinTest::SqlIntervalImage(in_case.source, in_case.fields, in_case.fraction, in_case.negative),
            in_isNull);
        AutoPtr<SqlData> targetData = MakeTarget(*target, 1);
        // Taken before the converter runs and copied with an explicit length, so zero bytes are
        // kept and a changed length shows up as well as changed content.
        const std::string before(reinterpret_cast<const char*>(targetData->GetBuffer()), targetData->GetLength());
        // A new converter is made for each call, so a test that wants other conversion flags has
        // to associate them with m_factory before it calls this helper.
        AutoPtr<ISqlToSqlConverter> converter =
            m_factory.CreateNewSqlToSqlConverter(*sourceData, *targetData, &m_listener);
        // The returned result belongs to the caller, and AutoPtr frees it on each path out. A null
        // pointer means success without a warning.
        AutoPtr<ConversionResult> result(converter->Convert(*sourceData, *targetData));
        const OvrinTest::SqlOutcome outcome = Describe(result.Get(), *targetData);
        const bool text = target->IsAnyCharacterType();
        // Null is tested first, so the buffer of a null target is not reported as a value. Text is
        // compared as raw bytes, which lets wide targets be checked down to their byte order.
        const std::string value = outcome.isNull ? "NULL" : text ? outcome.value : outcome.Shown();
        if (!result.Get())
            return value;
        const std::string described = outcome.result + " " + OvrinTest::Text(result->GetMessageKey());
        // Fractional truncation is the one state that comes with a written value, so the value is
        // reported beside it. Any other state is taken as an error and goes on to the check that
        // the target did not change.
        if (CONV_FRACTIONAL_TRUNCATION == result->GetConversionState())
            return value + " ; " + described;
        // This expectation does not end the helper, so the description is still returned and the
        // caller's own comparison reports the error too.
        EXPECT_EQ(before, std::string(reinterpret_cast<const char*>(targetData->GetBuffer()), targetData->GetLength()))
            << "an error leaves the target: " << in_case.what;
        // The suffix reveals a target that became null although the conversion failed. Expected
        // error strings carry no suffix, so such a target makes the row fail.
        return described + (outcome.isNull ? " NULL" : "");
    }
};

// Two checks can refuse a literal, and the rows fix which one answers. Multi-field kinds and
// SECOND report an invalid field first: a year of 10^9 in YEAR TO MONTH at leading precision 9
// gives the field error, although its ten digits are also one too many. A lone YEAR of 10^9 gives
// the leading precision error instead.
TEST_F(SqlToSqlIntervalOutTest, Literals)
{
    // Forty characters exceed each literal expected here, so the column size plays no part in
    // these rows. The CHAR(2) row shows that it would not matter anyway: all five characters of
    // "12 03" arrive.
    const SqlType VARCHAR{SQL_VARCHAR, 40, ENC_UTF_8};
    const char* FIELD = "22015 invalid IntervalFieldOverflow";
    const char* LEADING = "22015 invalid InvalidLeadingPrecision";
    // clang-format off
    const OutCase cases[] = {
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 4}, 0, false, 2, 6, VARCHAR, "3 04", "day to hour"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 4}, 0, true, 2, 6, VARCHAR, "-3 04", "negative"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, {0, 5}, 0, true, 2, 6, VARCHAR, "-0 05", "a negative zero day"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4}, 5, false, 2, 0, VARCHAR, "1 02:03:04", "F 0: no fraction"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4}, 7, false, 2, 3, VARCHAR, "1 02:03:04.007", "F 3"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, {3, 4, 5, 6}, 7000, false, 2, 6, VARCHAR, "3 04:05:06.007000", "F 6"},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, {5, 3}, 0, true, 2, 6, VARCHAR, "-5-03", "year to month"},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, {27, 9}, 0, false, 2, 6, VARCHAR, "27:09", "hour to minute"},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, {1, 2, 3}, 4, false, 2, 1, VARCHAR, "1:02:03.4", "hour to second"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, {1, 2}, 0, false, 2, 2, VARCHAR, "1:02.00", "minute to second"},
        {TDW_SQL_INTERVAL_SECOND, {0}, 500000, true, 2, 6, VARCHAR, "-0.500000", "second"},
        {TDW_SQL_INTERVAL_SECOND, {5}, 0, false, 2, 0, VARCHAR, "5", "second, F 0"},
        {TDW_SQL_INTERVAL_DAY, {45}, 0, false, 2, 6, VARCHAR, "45", "a single field"},
        {TDW_SQL_INTERVAL_MONTH, {0}, 0, true, 2, 6, VARCHAR, "-0", "a negative zero month"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, {12, 3}, 0, false, 2, 6, {SQL_CHAR, 2, ENC_UTF_8}, "12 03", "never cut"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 24}, 0, false, 2, 6, VARCHAR, FIELD, "hour 24"},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, {1000000000, 0}, 0, false, 9, 6, VARCHAR, FIELD, "a year of 10^9"},
        {TDW_SQL_INTERVAL_SECOND, {1000000000}, 0, false, 9, 6, VARCHAR, FIELD, "seconds of 10^9"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, {0, 1}, 0, false, 0, 6, VARCHAR, LEADING, "L 0 refuses the one digit of 0"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, {100, 1}, 0, false, 2, 6, VARCHAR, LEADING, "three day digits"},
        // Single fields are checked too: a literal of more digits than L could not be read back.
        {TDW_SQL_INTERVAL_DAY, {123}, 0, false, 2, 6, VARCHAR, LEADING, "three digits at L 2"},
        {TDW_SQL_INTERVAL_YEAR, {1000000000}, 0, true, 9, 6, VARCHAR, LEADING, "10^9 at L 9"},
        {TDW_SQL_INTERVAL_HOUR, {999999999}, 0, true, 9, 6, VARCHAR, "-999999999", "the largest at L 9"},
        // Wide targets: one code unit per character.
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, {1, 2}, 0, false, 2, 6, {SQL_WVARCHAR, 2, ENC_UTF_16LE}, "1\0-\0" "0\0" "2\0", "UTF-16LE"},
    };
    // clang-format on
    for (const OutCase& c : cases)
    {
        // The wide literal contains zero bytes, and building a string from a plain pointer would
        // stop after the first character. Eight is four code units of two bytes for "1-02". The
        // length is fixed for this one row, so another wide row with a text of a different size
        // needs its own.
        const std::string expected = TDW_SQL_INTERVAL_YEAR_TO_MONTH == c.source && SQL_WVARCHAR == c.target.sqlType
                                         ? std::string(c.expected, 8)
                                         : std::string(c.expected);
        EXPECT_EQ(expected, ConvertCase(c)) << c.what;
    }
    const OutCase utf32{TDW_SQL_INTERVAL_YEAR_TO_MONTH, {1, 2}, 0, false, 2, 6, {SQL_WCHAR, 2, ENC_UTF_32BE}, "", ""};
    // Big-endian units put three zero bytes before each character, so four characters take 16
    // bytes. The literal is split because a digit straight after \0 would be read as part of the
    // octal escape.
    EXPECT_EQ(std::string("\0\0\0"
                          "1\0\0\0-\0\0\0"
                          "0\0\0\0"
                          "2",
                          16),
              ConvertCase(utf32))
        << "UTF-32BE";
}

// With the option on, the leading field is filled with zeros up to the source's leading precision:
// 3 at precision 2 becomes 03, and 7 at precision 4 becomes 0007. The sign stands in front and
// does not count towards the width.
TEST_F(SqlToSqlIntervalOutTest, PaddingAndFormatterErrors)
{
    const SqlType VARCHAR{SQL_VARCHAR, 40, ENC_UTF_8};
    OvrinTest::FixedConversionFlags pad(true);
    // Has to come before the first ConvertCase, which creates its converter from this factory.
    m_factory.AssociateConversionFlagsSource(pad);
    EXPECT_EQ("03 04", ConvertCase({TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 4}, 0, false, 2, 6, VARCHAR, "", ""}));
    EXPECT_EQ("-03 04", ConvertCase({TDW_SQL_INTERVAL_DAY_TO_HOUR, {3, 4}, 0, true, 2, 6, VARCHAR, "", ""}));
    EXPECT_EQ("-0007", ConvertCase({TDW_SQL_INTERVAL_DAY, {7}, 0, true, 4, 6, VARCHAR, "", ""}));
    // A fraction of 10^F or more does not fit its F digits: the number formatter's error.
    const OvrinTest::ThrownError error = OvrinTest::Thrown(
        [&] {
            // Precision 2 leaves room for 0 to 99, so 150 cannot be printed. The failure arrives
            // as an exception and not as a conversion result, so ConvertCase does not get as far
            // as comparing the target's bytes.
            ConvertCase({TDW_SQL_INTERVAL_SECOND, {1}, 150, false, 2, 2, VARCHAR, "", ""});
        });
    EXPECT_EQ("NumToStrConvFailed", error.key);
}

// The sign is applied before the range is tested, which is why 128 fits a signed TINYINT only when
// negative. Dropping a nonzero fraction still writes the number, and the reported direction
// follows the sign: 2.5 to 2 is down, -2.5 to -2 is up.
TEST_F(SqlToSqlIntervalOutTest, Numbers)
{
    const SqlType TINY{SQL_TINYINT};
    SqlType UTINY{SQL_TINYINT};
    // An unsigned target refuses a negative interval by its sign alone, so even a negative zero is
    // out of range, while the signed type stores it as 0.
    UTINY.isUnsigned = true;
    const SqlType INTEGER{SQL_INTEGER};
    // Precision minus scale gives the integral digits allowed, here 6 - 2 = 4: 1234 fits and 12345
    // does not. A field without a fraction keeps scale 0 in the target, so the value shows as
    // -1234 and not -1234.00.
    const SqlType NUMERIC_6_2{SQL_NUMERIC, std::nullopt, ENC_INVALID, 6, 2};
    // A fraction of 500 at precision 6 is .000500. Three decimals keep .000, and the lost 5 causes
    // the warning.
    const SqlType NUMERIC_10_3{SQL_NUMERIC, std::nullopt, ENC_INVALID, 10, 3};
    // Leaves 10 - 4 = 6 integral digits. Seconds of 10^9 would break that limit too, but the row
    // expects 22015, so the field's own validity is tested before the target's range.
    const SqlType DECIMAL_10_4{SQL_DECIMAL, std::nullopt, ENC_INVALID, 10, 4};
    // clang-format off
    const OutCase cases[] = {
        {TDW_SQL_INTERVAL_DAY, {128}, 0, true, 9, 6, TINY, "-128", "the smallest STINYINT"},
        {TDW_SQL_INTERVAL_DAY, {128}, 0, false, 9, 6, TINY, "22003 large NumericValOutOfRange", "one above"},
        {TDW_SQL_INTERVAL_DAY, {129}, 0, true, 9, 6, TINY, "22003 small NumericValOutOfRange", "one below"},
        {TDW_SQL_INTERVAL_YEAR, {0}, 0, true, 9, 6, UTINY, "22003 small NumericValOutOfRange", "a negative zero, unsigned"},
        {TDW_SQL_INTERVAL_YEAR, {0}, 0, true, 9, 6, TINY, "0", "a negative zero, signed"},
        {TDW_SQL_INTERVAL_MINUTE, {4294967295u}, 0, true, 9, 6, {SQL_BIGINT}, "-4294967295", "SBIGINT takes every field"},
        {TDW_SQL_INTERVAL_SECOND, {2}, 5, false, 9, 1, INTEGER, "2 ; 01S07 down FractionalTrunc", "the fraction dropped"},
        {TDW_SQL_INTERVAL_SECOND, {2}, 5, true, 9, 1, INTEGER, "-2 ; 01S07 up FractionalTrunc", "negative"},
        {TDW_SQL_INTERVAL_SECOND, {2}, 0, true, 9, 1, INTEGER, "-2", "no fraction"},
        {TDW_SQL_INTERVAL_HOUR, {12345}, 0, false, 9, 6, NUMERIC_6_2, "22003 large NumericValOutOfRange", "five digits, four allowed"},
        {TDW_SQL_INTERVAL_HOUR, {1234}, 0, true, 9, 6, NUMERIC_6_2, "-1234", "scale 0 kept"},
        {TDW_SQL_INTERVAL_SECOND, {1}, 500, false, 9, 6, NUMERIC_10_3, "1.000 ; 01S07 down FractionalTrunc", "1.000500 cut"},
        {TDW_SQL_INTERVAL_SECOND, {1}, 500, true, 9, 6, NUMERIC_10_3, "-1.000 ; 01S07 up FractionalTrunc", "negative"},
        {TDW_SQL_INTERVAL_SECOND, {1}, 50, false, 9, 3, DECIMAL_10_4, "1.0500", "1.050 scaled up"},
        {TDW_SQL_INTERVAL_SECOND, {1000000000}, 0, false, 9, 3, DECIMAL_10_4, "22015 invalid IntervalFieldOverflow", "seconds of 10^9"},
        {TDW_SQL_INTERVAL_SECOND, {1234567}, 0, false, 9, 3, DECIMAL_10_4, "22003 large NumericValOutOfRange", "seven digits, six allowed"},
        {TDW_SQL_INTERVAL_SECOND, {123456}, 0, false, 9, 3, DECIMAL_10_4, "123456.0000", "six digits, six allowed"},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, {1, 2, 3}, 0, false, 9, 6, INTEGER, "07006 InvalidMultiFieldIntervalConversion", "multi-field"},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, {1, 2}, 0, false, 9, 6, NUMERIC_6_2, "07006 InvalidMultiFieldIntervalConversion", "multi-field"},
    };
    // clang-format on
    for (const OutCase& c : cases)
        EXPECT_EQ(c.expected, ConvertCase(c)) << c.what;
    // The kind is refused before the null is considered. Had the target been set to null,
    // ConvertCase would have added " NULL" to the string and the comparison would fail.
    EXPECT_EQ("07006 InvalidMultiFieldIntervalConversion",
              ConvertCase({TDW_SQL_INTERVAL_DAY_TO_MINUTE, {1, 2, 3}, 0, false, 9, 6, INTEGER, "", "NULL"}, true))
        << "a NULL source too, and the target stays not NULL";
    // The counterpart with a single field: the null passes through to the target without any
    // result object.
    EXPECT_EQ("NULL", ConvertCase({TDW_SQL_INTERVAL_DAY, {1}, 0, false, 9, 6, INTEGER, "", "NULL"}, true));
    // A single field into an exact type whose precision equals its scale is a contract violation.
    const OvrinTest::ThrownError error = OvrinTest::Thrown(
        [&] {
            // NUMERIC(4, 4) leaves 4 - 4 = 0 digits for the integral part, so no whole field could
            // be stored. This surfaces as an exception, not as a 22003 result.
            ConvertCase(
                {TDW_SQL_INTERVAL_DAY, {1}, 0, false, 9, 6, {SQL_NUMERIC, std::nullopt, ENC_INVALID, 4, 4}, "", ""});
        });
    EXPECT_EQ("runtime_error", error.type);
    // Only a fragment of the message is matched, the start of the violated condition, so rewording
    // that condition in the converter breaks this test.
    EXPECT_NE(std::string::npos, error.key.find("GetPrecision() - ")) << error.key;
}
} // namespace SqlToSqlIntervalOutCases
