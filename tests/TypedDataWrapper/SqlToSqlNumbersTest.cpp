// SQL-to-SQL conversions among BIT, the integers, REAL, FLOAT, DOUBLE, NUMERIC and DECIMAL, and BIT to binary and text:
// range tests on the whole part, fraction warnings by sign, the exact fitting to a scale and precision,
// non-finite floating values refused, and the converted length each class leaves.
#include "TypedDataWrapper/Conversions/IntCvt.h"

#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlNumbersCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;
using OvrinTest::TypeOf;
using OvrinTest::ValueBytes;

// ValueBytes carries this to the source buffer bit for bit, so the converter meets a real NaN and
// not the result of some arithmetic.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Parses the text and returns the bytes of the exact number. Its scale comes from the text: "5.00"
// is a value with two zero fraction digits, while "5" has none, and several cases depend on that
// difference.
std::string Exact(const char* in_text)
{
    return ValueBytes(TDWExactNumericType(in_text, std::strlen(in_text), true));
}

// Takes the precision before the scale, so (SQL_NUMERIC, 5, 2) leaves three digits before the
// point.
SqlType ExactType(short in_sqlType, short in_precision, short in_scale)
{
    return {in_sqlType, std::nullopt, ENC_INVALID, in_precision, in_scale};
}

/// One conversion and what it gives (Brief: the result, or the value when there is none).
struct Case
{
    SqlType source;
    std::string bytes;
    SqlType target;
    // Because a warning hides the value in this form, a row expecting "01S07 down" proves nothing
    // about what was stored. The tests convert such rows a second time and look at the value
    // itself.
    std::string expected;
    const char* what;
};

class SqlToSqlNumbersTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    // Converts each row and compares its brief outcome, going on after a failure so that one run
    // shows all the broken rows. The count is passed along because the array has decayed to a
    // pointer. Several tests pick rows by index after this call, so a row inserted in front of
    // those has to move the indices too.
    void Check(const Case* in_cases, std::size_t in_count)
    {
        for (std::size_t i = 0; i < in_count; ++i)
            EXPECT_EQ(in_cases[i].expected, Convert(in_cases[i].source, in_cases[i].bytes, in_cases[i].target).Brief())
                << in_cases[i].what;
    }
};

// The byte is treated in two ways: text targets get the character 1 for any byte other than 0,
// while the SSMALLINT row expects the byte's own value, so 7 gives "1" as text and 7 as a number.
TEST_F(SqlToSqlNumbersTest, BitToEveryNumberBinaryAndText)
{
    // A zero byte is written as std::string(1, '\0') because the literal "\0" would convert to an
    // empty string: the constructor stops at the first terminator.
    const Case cases[] = {
        {TypeOf(TDW_SQL_BIT), "\x01", {SQL_CHAR, 1, ENC_UTF_8}, "31", "the character 1"},
        {TypeOf(TDW_SQL_BIT), std::string(1, '\0'), {SQL_WCHAR, 1, ENC_UTF_16LE}, "3000", "UTF-16LE"},
        {TypeOf(TDW_SQL_BIT), std::string(1, '\0'), {SQL_WCHAR, 1, ENC_UTF_32BE}, "00000030", "UTF-32BE"},
        {TypeOf(TDW_SQL_BIT), "\x07", {SQL_CHAR, 1, ENC_UTF_8}, "31", "any other byte is 1"},
        {TypeOf(TDW_SQL_BIT), "\x01", TypeOf(TDW_SQL_VARBINARY), "01", "the byte"},
        {TypeOf(TDW_SQL_BIT), "\x01", TypeOf(TDW_SQL_DOUBLE), "1", "DOUBLE"},
        {TypeOf(TDW_SQL_BIT), "\x01", TypeOf(TDW_SQL_REAL), "1", "REAL"},
        {TypeOf(TDW_SQL_BIT), "\x01", TypeOf(TDW_SQL_UBIGINT), "1", "UBIGINT"},
        {TypeOf(TDW_SQL_BIT), "\x07", TypeOf(TDW_SQL_SSMALLINT), "7", "the byte's value"},
        {TypeOf(TDW_SQL_BIT), "\x01", ExactType(SQL_DECIMAL, 10, 3), "1", "scale 0, whatever the target's"},
    };
    // Check is not used here, since text and binary results have to be compared as bytes to tell
    // the encodings apart: the character 0 is 3000 in UTF-16LE and 00000030 in UTF-32BE.
    for (const Case& c : cases)
    {
        const OvrinTest::SqlOutcome outcome = Convert(c.source, c.bytes, c.target);
        // Chooses how the row's expected string is read: as hexadecimal for binary and character
        // targets, as a printed value for the numbers. The expected "31" is therefore the byte of
        // the character 1 and not the number thirty-one.
        const bool bytes =
            TDW_SQL_VARBINARY == outcome.type || SQL_CHAR == c.target.sqlType || SQL_WCHAR == c.target.sqlType;
        EXPECT_EQ(c.expected, bytes ? outcome.HexValue() : outcome.Shown()) << c.what;
        // Neither form of the value shows a warning or an error, so the result needs this check of
        // its own.
        EXPECT_EQ("", outcome.result) << c.what;
    }
    // The target type asks for scale 3, yet the stored number keeps scale 0. The scale is read
    // from the value itself, so this does not hang on how the number is printed.
    EXPECT_EQ(0, OvrinTest::ValueAs<TDWExactNumericType>(
                     Convert(TypeOf(TDW_SQL_BIT), "\x01", ExactType(SQL_DECIMAL, 10, 3)).value)
                     .GetScale());
    // A text target that grants nothing.
    EXPECT_EQ("22003 invalid", ConvertCapped(TypeOf(TDW_SQL_BIT), "\x01", {SQL_CHAR, 1, ENC_UTF_8}, 0).result);
    // One UTF-16LE character takes two bytes, so a grant of 1 is as useless as the grant of 0 in
    // the narrow case.
    EXPECT_EQ("22003 invalid", ConvertCapped(TypeOf(TDW_SQL_BIT), "\x01", {SQL_WCHAR, 1, ENC_UTF_16LE}, 1).result);
}

TEST_F(SqlToSqlNumbersTest, NumbersToBit)
{
    const Case cases[] = {
        {TypeOf(TDW_SQL_SINTEGER), ValueBytes(1), TypeOf(TDW_SQL_BIT), "1", "1"},
        {TypeOf(TDW_SQL_SINTEGER), ValueBytes(2), TypeOf(TDW_SQL_BIT), "22003 large", "2"},
        {TypeOf(TDW_SQL_SINTEGER), ValueBytes(-1), TypeOf(TDW_SQL_BIT), "22003 small", "-1"},
        {TypeOf(TDW_SQL_UINTEGER), ValueBytes(2u), TypeOf(TDW_SQL_BIT), "22003 large", "unsigned 2"},
        {TypeOf(TDW_SQL_UTINYINT), std::string(1, '\0'), TypeOf(TDW_SQL_BIT), "0", "0"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("0.5"), TypeOf(TDW_SQL_BIT), "01S07 up", "between 0 and 1"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("1.5"), TypeOf(TDW_SQL_BIT), "01S07 down", "between 1 and 2"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("2"), TypeOf(TDW_SQL_BIT), "22003 large", "exact 2"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("-0.1"), TypeOf(TDW_SQL_BIT), "22003 small", "below 0"},
        {TypeOf(TDW_SQL_DECIMAL), Exact("1.000"), TypeOf(TDW_SQL_BIT), "1", "exactly 1"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(0.5), TypeOf(TDW_SQL_BIT), "01S07 down", "0.5"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(1.9), TypeOf(TDW_SQL_BIT), "01S07 down", "1.9"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-0.0), TypeOf(TDW_SQL_BIT), "0", "negative zero"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(2.0), TypeOf(TDW_SQL_BIT), "22003 large", "2.0"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(1.0f), TypeOf(TDW_SQL_BIT), "1", "REAL 1"},
        // Non-finite values are tested first: nothing is stored.
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(NaN), TypeOf(TDW_SQL_BIT), "22003 invalid", "NaN"},
        {TypeOf(TDW_SQL_FLOAT), ValueBytes(INF), TypeOf(TDW_SQL_BIT), "22003 large", "infinity"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(-std::numeric_limits<float>::infinity()), TypeOf(TDW_SQL_BIT), "22003 small",
         "minus infinity"},
    };
    Check(cases, std::size(cases));
    // Row 5 is the exact 0.5: the fraction is cut, not rounded, so 0 is stored under the warning.
    EXPECT_EQ("0", Convert(cases[5].source, cases[5].bytes, cases[5].target).Shown());
    // Row 11 is the floating 1.9, which is cut to 1. Rounding would give 2, a value BIT cannot
    // hold.
    EXPECT_EQ("1", Convert(cases[11].source, cases[11].bytes, cases[11].target).Shown());
}

/// The converter classes of the integer pairs, by their kinds: row = source, column = target, STINYINT to UBIGINT
/// (I identity, W widening without a test, m minimum only, M maximum only, R both bounds).
TEST_F(SqlToSqlNumbersTest, IntegerPairsTestTheBoundsTheSourceCanCross)
{
    // A letter tells which ends of the target's range the source can pass. SSMALLINT to UTINYINT
    // is R, since -32768 lies below 0 and 32767 above 255. UINTEGER to SINTEGER is M, since the
    // source has no negative values, and SINTEGER to UINTEGER is m, since its maximum fits. The
    // columns run in the same order as the rows.
    const char* const table[] = {
        "ImWmWmWm", // STINYINT
        "MIWWWWWW", // UTINYINT
        "RRImWmWm", // SSMALLINT
        "MMMIWWWW", // USMALLINT
        "RRRRImWm", // SINTEGER
        "MMMMMIWW", // UINTEGER
        "RRRRRRIm", // SBIGINT
        "MMMMMMMI", // UBIGINT
    };
    // Turns the kind chosen at compile time for a pair of types into its letter. The pointers only
    // carry the types for deduction; they are null and never dereferenced.
    auto kindOf = []<typename S, typename T>(S*, T*)
    {
        switch (IntCvtKindOf<S, T>())
        {
        case IntCvtKind::IDENTITY:
            return 'I';
        case IntCvtKind::UNCHECKED:
            return 'W';
        case IntCvtKind::MINIMUM:
            return 'm';
        case IntCvtKind::MAXIMUM:
            return 'M';
        case IntCvtKind::RANGE:
            return 'R';
        }
        // Reached when a kind has no case above. The sign occurs nowhere in the table, so a new
        // kind makes the row comparison fail instead of passing unnoticed.
        return '?';
    };
    // Builds one row of the table as text, a letter per target. The casts have to keep the column
    // order of the table, or the letters are compared with the wrong targets.
    auto row = [&]<typename S>(S* in_source)
    {
        return std::string{kindOf(in_source, static_cast<signed char*>(nullptr)),
                           kindOf(in_source, static_cast<unsigned char*>(nullptr)),
                           kindOf(in_source, static_cast<short*>(nullptr)),
                           kindOf(in_source, static_cast<unsigned short*>(nullptr)),
                           kindOf(in_source, static_cast<int*>(nullptr)),
                           kindOf(in_source, static_cast<unsigned int*>(nullptr)),
                           kindOf(in_source, static_cast<long long*>(nullptr)),
                           kindOf(in_source, static_cast<unsigned long long*>(nullptr))};
    };
    // The index and the C++ type have to agree with the row labels of the table. Comparing a whole
    // row at once makes a failure print all eight letters, so the wrong column is easy to find.
    EXPECT_EQ(table[0], row(static_cast<signed char*>(nullptr)));
    EXPECT_EQ(table[1], row(static_cast<unsigned char*>(nullptr)));
    EXPECT_EQ(table[2], row(static_cast<short*>(nullptr)));
    EXPECT_EQ(table[3], row(static_cast<unsigned short*>(nullptr)));
    EXPECT_EQ(table[4], row(static_cast<int*>(nullptr)));
    EXPECT_EQ(table[5], row(static_cast<unsigned int*>(nullptr)));
    EXPECT_EQ(table[6], row(static_cast<long long*>(nullptr)));
    EXPECT_EQ(table[7], row(static_cast<unsigned long long*>(nullptr)));
    // The diagonal cells of the table are the plain copy, the others the integer class.
    for (int s = TDW_SQL_STINYINT; s <= TDW_SQL_UBIGINT; ++s)
    {
        // The matrix holds one family for the whole integer block and does not tell the kinds
        // apart; those are what the letters above check.
        for (int t = TDW_SQL_STINYINT; t <= TDW_SQL_UBIGINT; ++t)
            EXPECT_EQ(s == t ? STS_IDENT_FIXED : STS_INTEGER, SQL_TO_SQL_MATRIX.cells[s][t]) << s << " to " << t;
    }

    // The rows take values right at a bound. For the source UBIGINT and the target SBIGINT, 2^63 -
    // 1 is stored and 2^63 is refused. The bytes "\xFF" and "\x80" are 255 and -128, depending on
    // the signedness of the source type. 2^53 + 1 lies halfway between the doubles 2^53 and 2^53 +
    // 2; the tie goes to the even one, which gives 9007199254740992.
    const Case cases[] = {
        {TypeOf(TDW_SQL_SBIGINT), ValueBytes(-1LL), TypeOf(TDW_SQL_UBIGINT), "22003 small", "-1 unsigned"},
        {TypeOf(TDW_SQL_UBIGINT), ValueBytes(1ULL << 63), TypeOf(TDW_SQL_SBIGINT), "22003 large", "2^63"},
        {TypeOf(TDW_SQL_UBIGINT), ValueBytes((1ULL << 63) - 1), TypeOf(TDW_SQL_SBIGINT), "9223372036854775807",
         "2^63 - 1"},
        {TypeOf(TDW_SQL_SBIGINT), ValueBytes(-2147483648LL), TypeOf(TDW_SQL_SINTEGER), "-2147483648", "the minimum"},
        {TypeOf(TDW_SQL_SBIGINT), ValueBytes(-2147483649LL), TypeOf(TDW_SQL_SINTEGER), "22003 small", "one below"},
        {TypeOf(TDW_SQL_SINTEGER), ValueBytes(65536), TypeOf(TDW_SQL_USMALLINT), "22003 large", "65536"},
        {TypeOf(TDW_SQL_UTINYINT), "\xFF", TypeOf(TDW_SQL_STINYINT), "22003 large", "255"},
        {TypeOf(TDW_SQL_STINYINT), "\x80", TypeOf(TDW_SQL_UBIGINT), "22003 small", "-128"},
        {TypeOf(TDW_SQL_STINYINT), "\x80", TypeOf(TDW_SQL_SBIGINT), "-128", "sign-extended"},
        {TypeOf(TDW_SQL_UINTEGER), ValueBytes(4294967295u), TypeOf(TDW_SQL_SBIGINT), "4294967295", "zero-extended"},
        {TypeOf(TDW_SQL_UINTEGER), ValueBytes(2147483648u), TypeOf(TDW_SQL_SINTEGER), "22003 large", "same width"},
        // Widening to floating types rounds to nearest, ties to even, without a warning.
        {TypeOf(TDW_SQL_UBIGINT), ValueBytes(~0ULL), TypeOf(TDW_SQL_REAL), "1.84467441e+19", "2^64 - 1 as REAL"},
        {TypeOf(TDW_SQL_SBIGINT), ValueBytes((1LL << 53) + 1), TypeOf(TDW_SQL_DOUBLE), "9007199254740992",
         "2^53 + 1 as DOUBLE"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(0.1f), TypeOf(TDW_SQL_FLOAT), "0.10000000149011612", "REAL widened"},
    };
    Check(cases, std::size(cases));
}

// The fraction is cut before the range is judged, so a value may lie a little outside the target's
// range and still fit: 127.9 becomes 127 and -128.5 becomes -128 in STINYINT, each with a warning.
// 128.0 and -129.0 are refused. For unsigned targets the same rule lets -0.5 through as 0 and
// refuses -1.0.
TEST_F(SqlToSqlNumbersTest, FloatingToIntegerTestsTheWholePart)
{
    // The powers of two matter because the largest integers have no exact floating value:
    // 2147483647 as a float and 9223372036854775807 as a double both round up to the next power of
    // two. A test of the form value <= maximum would then let 2^31 or 2^63 through, and casting
    // such a value to the integer type is undefined in C++. The upper bound has to exclude the
    // power itself.
    const Case cases[] = {
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(2147483647.0), TypeOf(TDW_SQL_SINTEGER), "2147483647", "the maximum"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(2147483648.0), TypeOf(TDW_SQL_SINTEGER), "22003 large", "above it"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(2147483648.0f), TypeOf(TDW_SQL_SINTEGER), "22003 large", "REAL 2^31"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(9223372036854775808.0), TypeOf(TDW_SQL_SBIGINT), "22003 large", "2^63"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(18446744073709551616.0), TypeOf(TDW_SQL_UBIGINT), "22003 large", "2^64"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(9223372036854775808.0), TypeOf(TDW_SQL_UBIGINT), "9223372036854775808",
         "2^63 unsigned"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-3.7), TypeOf(TDW_SQL_SINTEGER), "01S07 up", "cut toward zero"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(126.9), TypeOf(TDW_SQL_STINYINT), "01S07 down", "126.9"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(127.9), TypeOf(TDW_SQL_STINYINT), "01S07 down", "whole part 127 fits"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(128.0), TypeOf(TDW_SQL_STINYINT), "22003 large", "whole part 128"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(2147483647.5), TypeOf(TDW_SQL_SINTEGER), "01S07 down",
         "whole part 2147483647"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-128.5), TypeOf(TDW_SQL_STINYINT), "01S07 up", "-128.5"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-129.0), TypeOf(TDW_SQL_STINYINT), "22003 small", "-129"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-0.5), TypeOf(TDW_SQL_UTINYINT), "01S07 up", "-0.5 unsigned: whole part 0"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-1.0), TypeOf(TDW_SQL_UTINYINT), "22003 small", "-1 unsigned"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-0.0), TypeOf(TDW_SQL_UTINYINT), "0", "-0.0 is no negative value"},
        // Non-finite values: 22003, nothing stored.
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(INF), TypeOf(TDW_SQL_SINTEGER), "22003 large", "infinity"},
        {TypeOf(TDW_SQL_FLOAT), ValueBytes(-INF), TypeOf(TDW_SQL_UBIGINT), "22003 small", "minus infinity"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(NaN), TypeOf(TDW_SQL_SBIGINT), "22003 invalid", "NaN"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(std::numeric_limits<float>::quiet_NaN()), TypeOf(TDW_SQL_USMALLINT),
         "22003 invalid", "REAL NaN"},
    };
    Check(cases, std::size(cases));
    // Row 6 is -3.7. Cutting toward zero gives -3, which is greater than the source, hence the
    // warning "up".
    EXPECT_EQ("-3", Convert(cases[6].source, cases[6].bytes, cases[6].target).Shown());
    EXPECT_EQ("126", Convert(cases[7].source, cases[7].bytes, cases[7].target).Shown());
    // Row 8 is 127.9: the stored value is the maximum of STINYINT, with neither rounding to 128
    // nor wrapping to -128.
    EXPECT_EQ("127", Convert(cases[8].source, cases[8].bytes, cases[8].target).Shown());
    // Row 10 is the same edge one type wider: 2147483647.5 is a valid double above the maximum,
    // and its whole part still fits.
    EXPECT_EQ("2147483647", Convert(cases[10].source, cases[10].bytes, cases[10].target).Shown());
}

// Unlike the integer and exact targets, REAL can represent NaN and the infinities, so they pass
// through without an error. The range test must therefore apply to finite values: 3.5e38 is
// refused because FLT_MAX is about 3.4028e38, while infinity is stored.
TEST_F(SqlToSqlNumbersTest, DoubleToReal)
{
    // 1e-50 is far below the smallest single, about 1.4e-45, so it becomes 0. That loss is not
    // reported, in contrast to a fraction lost in an integer target.
    const Case cases[] = {
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(3.5e38), TypeOf(TDW_SQL_REAL), "22003 large", "above the range"},
        {TypeOf(TDW_SQL_FLOAT), ValueBytes(-3.5e38), TypeOf(TDW_SQL_REAL), "22003 small", "below it"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(static_cast<double>(FLT_MAX)), TypeOf(TDW_SQL_REAL), "3.40282347e+38",
         "the largest single itself"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(1e-50), TypeOf(TDW_SQL_REAL), "0", "too small: zero, no warning"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(NaN), TypeOf(TDW_SQL_REAL), "nan", "NaN stored"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(INF), TypeOf(TDW_SQL_REAL), "inf", "infinity stored"},
        {TypeOf(TDW_SQL_FLOAT), ValueBytes(-INF), TypeOf(TDW_SQL_REAL), "-inf", "minus infinity stored"},
    };
    Check(cases, std::size(cases));
}

// An exact source can lie far outside what a floating type holds: 1e400 is beyond DOUBLE, whose
// largest value is about 1.8e308, and 1e40 is beyond REAL. In the row with 300.5 both a fraction
// and the range are at fault; the error wins and no warning is given.
TEST_F(SqlToSqlNumbersTest, ExactToIntegerAndFloating)
{
    // Trailing zeros are no loss: 5.00 becomes 5 without a warning, although two fraction digits
    // are dropped. A floating target gives no fraction warning at all, even where the decimal
    // value has no exact binary form, as with 0.1.
    const Case cases[] = {
        {TypeOf(TDW_SQL_NUMERIC), Exact("-0.5"), TypeOf(TDW_SQL_UTINYINT), "01S07 up", "integral part 0"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("-1"), TypeOf(TDW_SQL_UTINYINT), "22003 small", "-1 unsigned"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("300.5"), TypeOf(TDW_SQL_STINYINT), "22003 large", "range before fraction"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("5.00"), TypeOf(TDW_SQL_SINTEGER), "5", "zero fraction digits"},
        {TypeOf(TDW_SQL_DECIMAL), Exact("-12.7"), TypeOf(TDW_SQL_SBIGINT), "01S07 up", "cut"},
        {TypeOf(TDW_SQL_DECIMAL), Exact("18446744073709551615"), TypeOf(TDW_SQL_UBIGINT), "18446744073709551615",
         "the largest UBIGINT"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("0.1"), TypeOf(TDW_SQL_DOUBLE), "0.10000000000000001", "DOUBLE"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("1.5"), TypeOf(TDW_SQL_REAL), "1.5", "REAL, no fraction warning"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("-1e400"), TypeOf(TDW_SQL_DOUBLE), "22003 small", "beyond DOUBLE"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("1e40"), TypeOf(TDW_SQL_REAL), "22003 large", "beyond REAL"},
    };
    Check(cases, std::size(cases));
    // Row 0 is -0.5 into an unsigned type: its whole part is 0, so it is stored and not refused as
    // negative.
    EXPECT_EQ("0", Convert(cases[0].source, cases[0].bytes, cases[0].target).Shown());
    // Row 9 is 1e40 into REAL. The error does not leave the target alone here: it holds zero
    // afterwards, so a caller must go by the result and not by the value.
    EXPECT_EQ("0", Convert(cases[9].source, cases[9].bytes, cases[9].target).Shown()) << "0.0 stored";
}

// Integers and floating values part ways here. An integer is stored as it is, with scale 0 and
// without a look at the target's precision, so 123456 goes into NUMERIC(3, 0) whole. A floating
// value is cut or filled up to the target's scale and then held to the precision: 12345.678 at
// scale 1 is 12345.6, six digits where four are allowed.
TEST_F(SqlToSqlNumbersTest, NumbersToExact)
{
    // A floating source is taken by its decimal digits, 17 for a double and 9 for a single, before
    // it is cut. That is why 0.3 loses its last hundredth as a DOUBLE and keeps it as a REAL.
    const Case cases[] = {
        {TypeOf(TDW_SQL_SBIGINT), ValueBytes(123456LL), ExactType(SQL_NUMERIC, 3, 0), "123456",
         "an integer is not fitted"},
        {TypeOf(TDW_SQL_SINTEGER), ValueBytes(-7), ExactType(SQL_DECIMAL, 5, 2), "-7", "scale 0"},
        {TypeOf(TDW_SQL_UBIGINT), ValueBytes(~0ULL), TypeOf(TDW_SQL_NUMERIC), "18446744073709551615", "UBIGINT"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(1.25), ExactType(SQL_NUMERIC, 5, 1), "01S07 down", "1.25 to one digit"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(0.3), ExactType(SQL_NUMERIC, 10, 2), "01S07 down", "0.29999999999999999"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(0.3f), ExactType(SQL_NUMERIC, 10, 2), "01S07 down", "0.300000012"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-1.25), ExactType(SQL_DECIMAL, 5, 1), "01S07 up", "negative"},
        {TypeOf(TDW_SQL_FLOAT), ValueBytes(12345.678), ExactType(SQL_NUMERIC, 4, 1), "22003 large",
         "six digits after rescaling"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-12345.678), ExactType(SQL_DECIMAL, 4, 1), "22003 small",
         "DECIMAL is held to its precision too"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(2.5), ExactType(SQL_NUMERIC, 5, 3), "2.500", "zeros appended"},
        // Non-finite values have no exact value.
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(INF), ExactType(SQL_NUMERIC, 38, 2), "22003 large", "infinity"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(-INF), ExactType(SQL_NUMERIC, 38, 2), "22003 small", "minus infinity"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(std::numeric_limits<float>::infinity()), ExactType(SQL_NUMERIC, 38, 2),
         "22003 large", "REAL infinity"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(NaN), ExactType(SQL_NUMERIC, 38, 2), "22003 invalid", "NaN"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(std::numeric_limits<float>::quiet_NaN()), ExactType(SQL_DECIMAL, 38, 2),
         "22003 invalid", "REAL NaN"},
    };
    Check(cases, std::size(cases));
    // Row 3 is 1.25 at scale 1: the second digit is dropped, where rounding half up would give
    // 1.3.
    EXPECT_EQ("1.2", Convert(cases[3].source, cases[3].bytes, cases[3].target).Shown());
    // Row 4 is the double 0.3, read as 0.29999999999999999 and cut after two digits.
    EXPECT_EQ("0.29", Convert(cases[4].source, cases[4].bytes, cases[4].target).Shown());
    // Row 5 is the single 0.3, read as 0.300000012, so the same cut leaves 0.30.
    EXPECT_EQ("0.30", Convert(cases[5].source, cases[5].bytes, cases[5].target).Shown());
    // Row 6 is -1.25. The cut goes toward zero for negative values too, and -1.2 is greater than
    // the source, hence "up".
    EXPECT_EQ("-1.2", Convert(cases[6].source, cases[6].bytes, cases[6].target).Shown());
}

// The precision is tested for a NUMERIC target but not for a DECIMAL one: 1234.5 becomes 1234.50,
// six digits, which NUMERIC(5, 2) refuses and DECIMAL(5, 2) stores. This holds for exact sources;
// a floating source is held to the precision of DECIMAL as well, as the test above shows. The
// scale is applied to both types, by cutting digits or by appending zeros.
TEST_F(SqlToSqlNumbersTest, ExactToExact)
{
    const Case cases[] = {
        {TypeOf(TDW_SQL_NUMERIC), Exact("123.456"), ExactType(SQL_NUMERIC, 5, 2), "01S07 down", "cut"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("1234.5"), ExactType(SQL_NUMERIC, 5, 2), "22003 large", "six digits"},
        {TypeOf(TDW_SQL_DECIMAL), Exact("-1234.5"), ExactType(SQL_NUMERIC, 5, 2), "22003 small", "by sign"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("1234.5"), ExactType(SQL_DECIMAL, 5, 2), "1234.50", "DECIMAL: no test"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("-0.001"), ExactType(SQL_NUMERIC, 5, 2), "01S07 down", "cut to zero"},
        {TypeOf(TDW_SQL_DECIMAL), Exact("99999.99"), ExactType(SQL_DECIMAL, 3, 1), "01S07 down", "DECIMAL"},
        {TypeOf(TDW_SQL_DECIMAL), Exact("99999.99"), ExactType(SQL_NUMERIC, 3, 1), "22003 large", "NUMERIC"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("-1.5"), ExactType(SQL_NUMERIC, 5, 0), "01S07 up", "negative cut"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("7"), ExactType(SQL_NUMERIC, 5, 2), "7.00", "scale grown"},
    };
    Check(cases, std::size(cases));
    EXPECT_EQ("123.45", Convert(cases[0].source, cases[0].bytes, cases[0].target).Shown());
    // Row 4 is -0.001 at scale 2. No digit is left, and the result prints without a minus but with
    // the target's two fraction digits.
    EXPECT_EQ("0.00", Convert(cases[4].source, cases[4].bytes, cases[4].target).Shown());
    // Row 5 is 99999.99 into DECIMAL(3, 1): the scale cuts the last digit, and the six that remain
    // are stored although the precision is 3.
    EXPECT_EQ("99999.9", Convert(cases[5].source, cases[5].bytes, cases[5].target).Shown());
}

TEST_F(SqlToSqlNumbersTest, ConvertedLengthsByClass)
{
    // The converted length each class leaves on the target (-5 before the conversion): the classes that do not set
    // it keep the old one.
    struct Length
    {
        SqlType source;
        std::string bytes;
        SqlType target;
        // The length in bytes, or -5 where the class leaves the field as it was.
        std::int64_t expected;
        const char* what;
    };
    // For fixed types the length is the size of the target: 8 for a BIGINT, 4 for a REAL, 68 for
    // an exact number. For text it is the bytes written: "-5" takes 2 in UTF-8, and "0.5" takes 6
    // in UTF-16LE. Among the integer pairs, those that test only the maximum keep the old length,
    // while the minimum, range and widening pairs set it.
    const Length cases[] = {
        {TypeOf(TDW_SQL_UTINYINT), "\x05", TypeOf(TDW_SQL_STINYINT), -5, "maximum only"},
        {TypeOf(TDW_SQL_UBIGINT), ValueBytes(5ULL), TypeOf(TDW_SQL_SINTEGER), -5, "maximum only"},
        {TypeOf(TDW_SQL_STINYINT), "\x05", TypeOf(TDW_SQL_UBIGINT), 8, "minimum only"},
        {TypeOf(TDW_SQL_SBIGINT), ValueBytes(5LL), TypeOf(TDW_SQL_SSMALLINT), 2, "range"},
        {TypeOf(TDW_SQL_SSMALLINT), ValueBytes(std::int16_t{5}), TypeOf(TDW_SQL_SBIGINT), 8, "widening"},
        {TypeOf(TDW_SQL_SINTEGER), ValueBytes(5), TypeOf(TDW_SQL_NUMERIC), -5, "integer to exact"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(5.0), TypeOf(TDW_SQL_NUMERIC), -5, "floating to exact"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("5"), TypeOf(TDW_SQL_DECIMAL), 68, "exact to exact"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("5"), TypeOf(TDW_SQL_REAL), 4, "exact to REAL"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("1"), TypeOf(TDW_SQL_BIT), 1, "exact to BIT"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(5.0), TypeOf(TDW_SQL_SINTEGER), 4, "floating to integer"},
        {TypeOf(TDW_SQL_DOUBLE), ValueBytes(5.0), TypeOf(TDW_SQL_REAL), 4, "DOUBLE to REAL"},
        {TypeOf(TDW_SQL_BIT), "\x01", TypeOf(TDW_SQL_DECIMAL), 68, "BIT to exact"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("5"), {SQL_VARCHAR, 10, ENC_UTF_8}, -5, "exact as text"},
        {TypeOf(TDW_SQL_NUMERIC), Exact("5"), {SQL_WVARCHAR, 10, ENC_UTF_16LE}, -5, "exact as wide text"},
        {TypeOf(TDW_SQL_SINTEGER), ValueBytes(-5), {SQL_VARCHAR, 10, ENC_UTF_8}, 2, "integer as text"},
        {TypeOf(TDW_SQL_REAL), ValueBytes(0.5f), {SQL_WVARCHAR, 10, ENC_UTF_16LE}, 6, "floating as wide text"},
    };
    // The steps are written out here because the old length has to be planted on the target
    // between its creation and the run.
    for (const Length& c : cases)
    {
        AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(c.source);
        AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(c.target);
        AutoPtr<SqlData> source = MakeSource(*sourceType, c.bytes);
        AutoPtr<SqlData> target = MakeTarget(*targetType, 1);
        target->SetConvertedLength(-5);
        AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener);
        const OvrinTest::SqlOutcome outcome = Run(*converter, *source, *target);
        // The values are chosen to fit without loss, so the length belongs to a plain success and
        // not to a warning or an error.
        EXPECT_EQ("", outcome.result) << c.what;
        EXPECT_EQ(c.expected, outcome.convertedLength) << c.what;
    }
}
} // namespace SqlToSqlNumbersCases
