// SQL-to-SQL numbers into intervals: BIT, integers, exact and approximate numbers as the count of a single field or
// of seconds with their fraction (leading precision 0, 9 and 10; the field limit; infinities and NaN), and every
// number refused by the multi-field intervals.
#include "TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"

#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlNumberToIntervalCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;

// Returns the value's object representation in the machine's own byte order. The table spells the
// type out, as in Bytes<std::int16_t>(5), because a bare 5 would deduce int and give four bytes
// where a SMALLINT source needs two.
template <typename T> std::string Bytes(T in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof in_value);
}

// Parses the text into an exact number and copies the object's raw bytes. The string owns its
// copy, so the result stays valid after the local value is gone.
std::string ExactBytes(const char* in_text)
{
    const TDWExactNumericType value(in_text, std::strlen(in_text), true);
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Builds an interval target: the leading precision limits the digits of the count, and the
// fraction precision goes into the general precision field, where it counts for SECOND. With
// SECOND, 2 and 2, the value 12.3456 keeps 34 of its fraction.
SqlType IntervalTarget(TDWType in_type, int in_leading, short in_fraction = 6)
{
    SqlType type{OvrinTest::SqlTypeCode(in_type)};
    type.leadingPrecision = in_leading;
    type.precision = in_fraction;
    return type;
}

// The table fills this struct by position, so a field added in the middle shifts the initializers
// of the rows.
struct NumberCase
{
    SqlType source;
    std::string bytes;
    TDWType target;
    int leading;
    short fraction;
    const char* expected; // Described: the fields and "-", " ; " and a warning, or the error
    const char* what;
};

class SqlToSqlNumberToIntervalTest : public OvrinTest::SqlToSqlConversionTest
{
};

// Rows sit on both sides of a limit: 999999999 fits at precision 9, while 1000000000 is refused at
// 9 and also at 10, because the field itself ends at nine digits. The sign is kept apart from the
// count, so cutting -12.75 gives 12 with a minus, and the warning says down. Integers over the
// limit are reported as large or small by sign; an exact -3000000000 and a floating minus infinity
// are reported as large, by magnitude.
TEST_F(SqlToSqlNumberToIntervalTest, SingleFieldsAndSeconds)
{
    const double inf = std::numeric_limits<double>::infinity();
    // An ordered comparison with NaN is false, so a range test of the form value > limit lets it
    // through. The NaN rows hold the converters to a test of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SqlType SMALLINT{SQL_SMALLINT};
    const SqlType INTEGER{SQL_INTEGER};
    // Shares the SQL type code with INTEGER; the flag alone makes the bits unsigned. Read as
    // signed, 4294967295 would be -1 and would fit.
    SqlType UINTEGER{SQL_INTEGER};
    UINTEGER.isUnsigned = true;
    const SqlType BIGINT{SQL_BIGINT};
    const SqlType BIT{SQL_BIT};
    const SqlType DECIMAL{SQL_DECIMAL, std::nullopt, ENC_INVALID, 20, 4};
    const SqlType REAL{SQL_REAL};
    const SqlType DOUBLE{SQL_DOUBLE};
    // Both sides share one SQLSTATE; the word after it tells which limit was crossed.
    const char* LARGE = "22015 large";
    const char* SMALL = "22015 small";
    // clang-format off
    const NumberCase cases[] = {
        {SMALLINT, Bytes<std::int16_t>(5), TDW_SQL_INTERVAL_DAY, 2, 6, "5", "a day count"},
        {SMALLINT, Bytes<std::int16_t>(-5), TDW_SQL_INTERVAL_DAY, 2, 6, "5 -", "negative"},
        {SMALLINT, Bytes<std::int16_t>(123), TDW_SQL_INTERVAL_DAY, 2, 6, LARGE, "three digits at 2"},
        {SMALLINT, Bytes<std::int16_t>(-123), TDW_SQL_INTERVAL_DAY, 2, 6, SMALL, "negative, by sign"},
        {SMALLINT, Bytes<std::int16_t>(0), TDW_SQL_INTERVAL_DAY, 0, 6, LARGE, "precision 0 refuses zero"},
        {INTEGER, Bytes<std::int32_t>(999999999), TDW_SQL_INTERVAL_HOUR, 9, 6, "999999999", "nine digits"},
        {BIGINT, Bytes<std::int64_t>(1000000000), TDW_SQL_INTERVAL_HOUR, 9, 6, LARGE, "ten digits at 9"},
        {BIGINT, Bytes<std::int64_t>(1000000000), TDW_SQL_INTERVAL_HOUR, 10, 6, LARGE, "the field limit at 10"},
        {BIGINT, Bytes<std::int64_t>(-1000000000), TDW_SQL_INTERVAL_HOUR, 10, 6, SMALL, "the limit, negative"},
        {UINTEGER, Bytes<std::uint32_t>(4294967295u), TDW_SQL_INTERVAL_MINUTE, 10, 6, LARGE, "unsigned above the limit"},
        {BIT, Bytes<std::uint8_t>(1), TDW_SQL_INTERVAL_YEAR, 2, 6, "1", "BIT 1"},
        {BIT, Bytes<std::uint8_t>(0), TDW_SQL_INTERVAL_MONTH, 2, 6, "0", "BIT 0"},
        {INTEGER, Bytes<std::int32_t>(42), TDW_SQL_INTERVAL_SECOND, 2, 6, "42 0", "seconds, fraction 0"},
        {DECIMAL, ExactBytes("12.75"), TDW_SQL_INTERVAL_HOUR, 2, 6, "12 ; 01S07 down", "a fraction dropped"},
        {DECIMAL, ExactBytes("-12.75"), TDW_SQL_INTERVAL_HOUR, 2, 6, "12 - ; 01S07 down", "judged by magnitude"},
        {DECIMAL, ExactBytes("12.00"), TDW_SQL_INTERVAL_HOUR, 2, 6, "12", "zeros only"},
        {DECIMAL, ExactBytes("12.3456"), TDW_SQL_INTERVAL_SECOND, 2, 2, "12 34 ; 01S07 down", "two fraction digits"},
        {DECIMAL, ExactBytes("12.3456"), TDW_SQL_INTERVAL_SECOND, 2, 6, "12 345600", "six fraction digits"},
        {DECIMAL, ExactBytes("12.3400"), TDW_SQL_INTERVAL_SECOND, 2, 2, "12 34 ; 01S07 down", "only zeros dropped: still a warning"},
        {DECIMAL, ExactBytes("3000000000"), TDW_SQL_INTERVAL_DAY, 9, 6, LARGE, "beyond 32 bits"},
        {DECIMAL, ExactBytes("-3000000000"), TDW_SQL_INTERVAL_DAY, 9, 6, "22015 large", "beyond 32 bits, by magnitude"},
        {DECIMAL, ExactBytes("999999999"), TDW_SQL_INTERVAL_DAY, 9, 6, "999999999", "the field limit"},
        {DOUBLE, Bytes(2.5), TDW_SQL_INTERVAL_MINUTE, 2, 6, "2 ; 01S07 down", "a fraction dropped"},
        {DOUBLE, Bytes(-2.5), TDW_SQL_INTERVAL_MINUTE, 2, 6, "2 - ; 01S07 down", "negative"},
        {DOUBLE, Bytes(999999999.5), TDW_SQL_INTERVAL_MINUTE, 9, 6, LARGE, "above the limit"},
        {DOUBLE, Bytes(999999999.0), TDW_SQL_INTERVAL_MINUTE, 9, 6, "999999999", "at the limit"},
        {DOUBLE, Bytes(1e9), TDW_SQL_INTERVAL_MINUTE, 10, 6, LARGE, "10^9 at precision 10"},
        {REAL, Bytes(3.0f), TDW_SQL_INTERVAL_MINUTE, 2, 6, "3", "no fraction"},
        {REAL, Bytes(1e9f), TDW_SQL_INTERVAL_MINUTE, 10, 6, LARGE, "a float of 10^9"},
        {DOUBLE, Bytes(1.5), TDW_SQL_INTERVAL_SECOND, 2, 3, "1 500", "seconds and a fraction"},
        {DOUBLE, Bytes(inf), TDW_SQL_INTERVAL_SECOND, 9, 3, LARGE, "infinity"},
        {DOUBLE, Bytes(-inf), TDW_SQL_INTERVAL_DAY, 9, 3, LARGE, "negative infinity, by magnitude"},
        {DOUBLE, Bytes(nan), TDW_SQL_INTERVAL_DAY, 9, 3, "22015 invalid", "NaN is refused, never 0"},
        {REAL, Bytes(std::numeric_limits<float>::quiet_NaN()), TDW_SQL_INTERVAL_SECOND, 9, 3, "22015 invalid", "NaN"},
    };
    // clang-format on
    for (const NumberCase& c : cases)
        EXPECT_EQ(c.expected, Convert(c.source, c.bytes, IntervalTarget(c.target, c.leading, c.fraction)).Described())
            << c.what;
}

// The refusal hangs on the pair of types, not on the content, so the source is never given a
// value. One converter serves both rounds of a pair, first with a source that is not NULL and then
// with a NULL one.
TEST_F(SqlToSqlNumberToIntervalTest, MultiFieldIntervalsRefuseEveryNumber)
{
    for (const SqlType& source : {SqlType{SQL_INTEGER}, SqlType{SQL_DOUBLE}, SqlType{SQL_BIT}, SqlType{SQL_NUMERIC}})
    {
        // Walks the interval types by number, so the enumerators between these two have to stay
        // contiguous and each needs its traits: the pointer below is dereferenced without a test.
        for (int t = TDW_SQL_INTERVAL_DAY; t <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++t)
        {
            const IntervalKindTraits& kind = *GetIntervalKindForTDWType(static_cast<TDWType>(t));
            // No following field means a single-field type such as DAY, which the test above
            // covers.
            if (0 == kind.followingFields)
                continue;
            AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(source);
            AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(IntervalTarget(static_cast<TDWType>(t), 9));
            AutoPtr<SqlData> value = m_dataFactory.CreateNewSqlData(*sourceType);
            AutoPtr<SqlData> target = MakeTarget(*targetType, 1);
            // A length that no conversion gives, so any write to it shows afterwards.
            target->SetConvertedLength(-5);
            AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*value, *target, &m_listener);
            for (bool isNull : {false, true})
            {
                value->SetNull(isNull);
                const OvrinTest::SqlOutcome outcome = Run(*converter, *value, *target);
                EXPECT_EQ("22015 invalid", outcome.result) << source.sqlType << " to " << t;
                // Holds in the NULL round as well: the converter refuses before it would pass the
                // source's NULL on to the target.
                EXPECT_FALSE(outcome.isNull) << "untouched: " << source.sqlType << " to " << t;
                EXPECT_EQ(-5, outcome.convertedLength) << "untouched: " << source.sqlType << " to " << t;
            }
        }
    }
}
} // namespace SqlToSqlNumberToIntervalCases
