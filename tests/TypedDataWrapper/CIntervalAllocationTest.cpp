// C interval parameters convert without allocating: the literal is built on the stack (narrow and every wide
// encoding), and SQL interval values and numbers are written in place, values after values.
#include "AllocationCounter.h"
#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace CIntervalAllocationCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlTarget;

/// A C interval whose five words of intval are given (year and month share the words of day and hour).
std::string Words(std::uint32_t in_first, std::uint32_t in_second, std::uint32_t in_third, std::uint32_t in_fourth,
                  std::uint32_t in_fraction, short in_sign)
{
    SQL_INTERVAL_STRUCT value;
    std::memset(&value, 0, sizeof value);
    value.interval_sign = in_sign;
    const std::uint32_t words[5] = {in_first, in_second, in_third, in_fourth, in_fraction};
    std::memcpy(&value.intval, words, sizeof words);
    return OvrinTest::ValueBytes(value);
}

struct AllocationCase
{
    short cType;
    std::string bytes;
    SqlTarget target;
    const char* what;
};

class CIntervalAllocationTest : public OvrinTest::CToSqlConversionTest
{
};

TEST_F(CIntervalAllocationTest, ConversionsAllocateNothingPerValue)
{
    const std::string daySecond = Words(3, 4, 5, 6, 7000, 1);
    // clang-format off
    const AllocationCase cases[] = {
        {SQL_C_INTERVAL_DAY_TO_SECOND, daySecond, {SQL_VARCHAR, 40}, "literal, narrow"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, daySecond, {SQL_WVARCHAR, 40, ENC_UTF_16LE}, "literal, UTF-16LE"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, daySecond, {SQL_WCHAR, 40, ENC_UTF_16BE}, "literal, UTF-16BE"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, daySecond, {SQL_WLONGVARCHAR, 40, ENC_UTF_32BE}, "literal, UTF-32BE"},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, Words(5, 3, 0, 0, 0, 0), {SQL_CHAR, 10}, "year-month literal"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, daySecond, {SQL_INTERVAL_DAY_TO_SECOND, {}, ENC_INVALID, 6, {}, 2}, "same kind"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, daySecond, {SQL_INTERVAL_MINUTE_TO_SECOND, {}, ENC_INVALID, 3, {}, 4}, "carried"},
        {SQL_C_INTERVAL_SECOND, Words(0, 0, 0, 90061, 0, 0), {SQL_INTERVAL_DAY_TO_SECOND, {}, ENC_INVALID, 6, {}, 2}, "split"},
        {SQL_C_INTERVAL_MONTH, Words(0, 27, 0, 0, 0, 0), {SQL_INTERVAL_YEAR_TO_MONTH, {}, ENC_INVALID, {}, {}, 2}, "months split"},
        {SQL_C_INTERVAL_DAY, Words(5, 0, 0, 0, 0, 1), {SQL_INTEGER}, "integer"},
        {SQL_C_INTERVAL_HOUR, Words(0, 12345, 0, 0, 0, 0), {SQL_NUMERIC, {}, ENC_INVALID, 7, 2}, "NUMERIC"},
        {SQL_C_INTERVAL_SECOND, Words(0, 0, 0, 7, 500000, 0), {SQL_DECIMAL, {}, ENC_INVALID, 10, 2}, "SECOND to DECIMAL"},
    };
    // clang-format on
    for (const AllocationCase& c : cases)
    {
        AutoPtr<SqlTypeMetadata> type = MakeSqlType(c.target);
        AutoPtr<SqlData> target = MakeTarget(*type, c.bytes.size());
        SqlCData source(m_cFactory, c.cType);
        std::string storage;
        OvrinTest::CSource described{c.cType, c.bytes};
        described.precision = 6;
        described.leadingPrecision = 2;
        DescribeSource(described, source, storage);
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
        // The first conversion may size the target's own buffer once.
        delete converter->Convert(source, *target);
        const OvrinTest::AllocationCount count;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(nullptr, converter->Convert(source, *target)) << c.what;
        EXPECT_EQ(0u, count.Allocations()) << c.what;
    }
}
} // namespace CIntervalAllocationCases
