// Single-field C interval parameters as SQL integers, NUMERIC and DECIMAL: each integer's range at its bounds on both
// signs (a negative zero refused by the unsigned types), the integral digits of the exact types, and SECOND with its
// fraction rescaled to the target scale.
#include "TypedDataWrapper/ConversionFunctors/CIntervalTypesConversion.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "CToSqlConversionTest.h"
#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace CIntervalToNumberCases
{
using namespace Ovrin::Support;

/// A C interval whose five words of intval are all in_field (each single-field kind reads its own), and the sign.
std::string SingleField(std::uint32_t in_field, short in_sign, std::uint32_t in_fraction = 0)
{
    SQL_INTERVAL_STRUCT value;
    std::memset(&value, 0, sizeof value);
    value.interval_sign = in_sign;
    value.intval.day_second = {in_field, in_field, in_field, in_field, in_fraction};
    return OvrinTest::ValueBytes(value);
}

class CIntervalToNumberTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// The number written (Brief: the value, or the result alone).
    std::string Number(short in_cType, const std::string& in_bytes, const OvrinTest::SqlTarget& in_target,
                       short in_sourcePrecision = 6)
    {
        OvrinTest::CSource source{in_cType, in_bytes};
        source.precision = in_sourcePrecision;
        return Convert(source, in_target).Brief();
    }
};

struct RangeCase
{
    short sqlType;
    bool isUnsigned;
    std::uint32_t largestPositive; // accepted with a positive sign; one more is 22003 large
    std::uint64_t largestNegative; // accepted with a negative sign (0: none, a negative zero refused)
    const char* what;
};

TEST_F(CIntervalToNumberTest, IntegerRangesOnBothSigns)
{
    const RangeCase cases[] = {
        {SQL_TINYINT, false, 127, 128, "STINYINT"},
        {SQL_TINYINT, true, 255, 0, "UTINYINT"},
        {SQL_SMALLINT, false, 32767, 32768, "SSMALLINT"},
        {SQL_SMALLINT, true, 65535, 0, "USMALLINT"},
        {SQL_INTEGER, false, 2147483647u, 2147483648u, "SINTEGER"},
        {SQL_INTEGER, true, 4294967295u, 0, "UINTEGER: every positive field"},
        {SQL_BIGINT, false, 4294967295u, 4294967295u, "SBIGINT: every field"},
        {SQL_BIGINT, true, 4294967295u, 0, "UBIGINT"},
    };
    for (const RangeCase& c : cases)
    {
        OvrinTest::SqlTarget target{c.sqlType};
        target.isUnsigned = c.isUnsigned;
        for (short cType : {SQL_C_INTERVAL_DAY, SQL_C_INTERVAL_HOUR, SQL_C_INTERVAL_MINUTE, SQL_C_INTERVAL_SECOND,
                            SQL_C_INTERVAL_MONTH, SQL_C_INTERVAL_YEAR})
        {
            EXPECT_EQ(std::to_string(c.largestPositive), Number(cType, SingleField(c.largestPositive, 0), target))
                << c.what << ", C type " << cType;
            if (c.largestPositive < 4294967295u)
            {
                EXPECT_EQ("22003 large", Number(cType, SingleField(c.largestPositive + 1, 0), target))
                    << c.what << ", C type " << cType;
            }
            if (0 != c.largestNegative)
            {
                EXPECT_EQ("-" + std::to_string(c.largestNegative),
                          Number(cType, SingleField(static_cast<std::uint32_t>(c.largestNegative), 1), target))
                    << c.what << ", C type " << cType;
                EXPECT_EQ("0", Number(cType, SingleField(0, 1), target)) << "a negative zero: " << c.what;
                if (c.largestNegative < 4294967295u)
                {
                    EXPECT_EQ("22003 small",
                              Number(cType, SingleField(static_cast<std::uint32_t>(c.largestNegative) + 1, 1), target))
                        << c.what << ", C type " << cType;
                }
            }
            else
            {
                EXPECT_EQ("22003 small", Number(cType, SingleField(0, 1), target)) << "a negative zero: " << c.what;
                EXPECT_EQ("22003 small", Number(cType, SingleField(1, 1), target)) << c.what;
            }
        }
    }
    EXPECT_EQ("90", Number(SQL_C_INTERVAL_SECOND, SingleField(90, 0, 500000), {SQL_INTEGER}))
        << "whole seconds; the fraction is not looked at";
}

struct ExactCase
{
    short cType;
    std::string bytes;
    short sourcePrecision;
    short precision;
    short scale;
    const char* expected;
    const char* what;
};

TEST_F(CIntervalToNumberTest, ExactNumbers)
{
    const char* INVALID = "22003 invalid";
    // clang-format off
    const ExactCase cases[] = {
        {SQL_C_INTERVAL_HOUR, SingleField(12345, 0), 6, 6, 2, INVALID, "five digits, four allowed"},
        {SQL_C_INTERVAL_HOUR, SingleField(12345, 0), 6, 7, 2, "12345", "scale 0 kept"},
        {SQL_C_INTERVAL_HOUR, SingleField(0, 0), 6, 2, 2, "0", "zero passes no integral digits"},
        {SQL_C_INTERVAL_HOUR, SingleField(1, 0), 6, 2, 2, INVALID, "one digit, none allowed"},
        {SQL_C_INTERVAL_DAY, SingleField(5, 1), 6, 10, 0, "-5", "negative"},
        {SQL_C_INTERVAL_YEAR, SingleField(4294967295u, 0), 6, 10, 0, "4294967295", "not validated"},
        {SQL_C_INTERVAL_MONTH, SingleField(7, 0), 6, 3, 5, INVALID, "scale above the precision: no digits"},
        {SQL_C_INTERVAL_SECOND, SingleField(12, 0, 345), 3, 10, 3, "12.345", "seconds and milliseconds"},
        {SQL_C_INTERVAL_SECOND, SingleField(12, 0, 345), 3, 10, 5, "12.34500", "a larger scale"},
        {SQL_C_INTERVAL_SECOND, SingleField(123, 0, 0), 6, 4, 2, INVALID, "three second digits, two allowed"},
        {SQL_C_INTERVAL_SECOND, SingleField(7, 0, 1234567), 6, 10, 6, "22015 invalid", "seven fraction digits at p 6"},
        {SQL_C_INTERVAL_SECOND, SingleField(3, 1, 0), 6, 5, 1, "-3.0", "negative, scale 1"},
        // The fraction is rescaled from p to the target scale: only zeros may be dropped.
        {SQL_C_INTERVAL_SECOND, SingleField(7, 0, 500000), 6, 10, 2, "7.50", "half a second at scale 2"},
        {SQL_C_INTERVAL_SECOND, SingleField(7, 0, 500000), 6, 10, 1, "7.5", "half a second at scale 1"},
        {SQL_C_INTERVAL_SECOND, SingleField(7, 0, 500000), 6, 10, 0, INVALID, "half a second at scale 0"},
        {SQL_C_INTERVAL_SECOND, SingleField(7, 0, 5), 6, 10, 2, INVALID, "five microseconds at scale 2"},
        {SQL_C_INTERVAL_SECOND, SingleField(7, 0, 5), 6, 10, 6, "7.000005", "five microseconds at scale 6"},
        {SQL_C_INTERVAL_SECOND, SingleField(4294967295u, 0, 999999999), 9, 20, 9, "4294967295.999999999",
         "the largest at p 9"},
        {SQL_C_INTERVAL_SECOND, SingleField(1, 0, 5), 12, 20, 12, "1.000000000005", "p 12: the exact sum"},
    };
    // clang-format on
    for (const ExactCase& c : cases)
    {
        for (short sqlType : {SQL_NUMERIC, SQL_DECIMAL})
        {
            OvrinTest::SqlTarget target{sqlType};
            target.precision = c.precision;
            target.scale = c.scale;
            EXPECT_EQ(c.expected, Number(c.cType, c.bytes, target, c.sourcePrecision)) << c.what << ", " << sqlType;
        }
    }
    // A negative zero keeps its sign (its text shows none).
    for (short cType : {SQL_C_INTERVAL_SECOND, SQL_C_INTERVAL_DAY})
    {
        OvrinTest::CSource source{cType, SingleField(0, 1, 0)};
        source.precision = 6;
        const OvrinTest::SqlOutcome outcome = Convert(source, {SQL_NUMERIC, std::nullopt, ENC_INVALID, 5, 1});
        EXPECT_EQ("", outcome.result) << cType;
        EXPECT_EQ(-1, OvrinTest::ValueAs<TDWExactNumericType>(outcome.value).GetSign()) << cType;
    }
}
} // namespace CIntervalToNumberCases
