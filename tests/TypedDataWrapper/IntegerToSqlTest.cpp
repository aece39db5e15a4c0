// The eleven C integer parameter sources: the integer cells against the published kind matrix (derived shapes and
// boundary behaviour), the plain TINYINT row, BIT, the single-field intervals with the C scale, the text of the
// exact value with its two options, the exact and approximate numbers, the plain rows as their signed twins, and no
// allocation on success.
#include "TypedDataWrapper/ConversionFunctors/CIntegerToSqlFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"

#include "AllocationCounter.h"
#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

/// The helpers of this file, apart from the other files of the suite (which share one unity file).
namespace IntegerToSqlCases
{
using namespace Ovrin::Support;
using OvrinTest::CSource;
using OvrinTest::SqlOutcome;
using OvrinTest::SqlTarget;

/// The eleven integer sources in code order, 5 to 15.
constexpr short C_INTEGER_CODES[] = {SQL_C_STINYINT, SQL_C_UTINYINT, SQL_C_TINYINT, SQL_C_SBIGINT,
                                     SQL_C_UBIGINT,  SQL_C_SSHORT,   SQL_C_USHORT,  SQL_C_SHORT,
                                     SQL_C_SLONG,    SQL_C_ULONG,    SQL_C_LONG};

/// The eight integer targets in code order, 51 to 58.
const SqlTarget INTEGER_TARGETS[] = {{SQL_TINYINT},  {SQL_TINYINT, {}, ENC_INVALID, {}, {}, {}, true},
                                     {SQL_SMALLINT}, {SQL_SMALLINT, {}, ENC_INVALID, {}, {}, {}, true},
                                     {SQL_INTEGER},  {SQL_INTEGER, {}, ENC_INVALID, {}, {}, {}, true},
                                     {SQL_BIGINT},   {SQL_BIGINT, {}, ENC_INVALID, {}, {}, {}, true}};

/// The published cells of the integer rows: copy, sign and zero extension, the unchecked byte, or the accepted range.
const char* const PUBLISHED_KINDS[11][8] = {
    {"copy", "0..127", "sign", "0..127", "sign", "0..127", "sign", "0..127"},
    {"0..127", "copy", "zero", "zero", "zero", "zero", "zero", "zero"},
    {"byte", "copy", "sign", "sign", "sign", "sign", "sign", "sign"},
    {"-128..127", "0..255", "-32768..32767", "0..65535", "-2147483648..2147483647", "0..4294967295", "copy",
     "0..9223372036854775807"},
    {"0..127", "0..255", "0..32767", "0..65535", "0..2147483647", "0..4294967295", "0..9223372036854775807", "copy"},
    {"-128..127", "0..255", "copy", "0..32767", "sign", "0..32767", "sign", "0..32767"},
    {"0..127", "0..255", "0..32767", "copy", "zero", "zero", "zero", "zero"},
    {"-128..127", "0..255", "copy", "0..32767", "sign", "0..32767", "sign", "0..32767"},
    {"-128..127", "0..255", "-32768..32767", "0..65535", "copy", "0..2147483647", "sign", "0..2147483647"},
    {"0..127", "0..255", "0..32767", "0..65535", "0..2147483647", "copy", "zero", "zero"},
    {"-128..127", "0..255", "-32768..32767", "0..65535", "copy", "0..2147483647", "sign", "0..2147483647"},
};

/// The kind of a cell as its functor type derives it.
template <TDWType C, TDWType S> std::string DerivedKind()
{
    typedef CToSqlFunctor<C, S> F;
    typedef CIntegerType<C> From;
    typedef SqlIntegerType<S> To;
    if constexpr (std::is_base_of_v<CopyFixedValueFunctor<sizeof(To)>, F>)
    {
        static_assert(sizeof(From) == sizeof(To), "a copy of equal widths");
        // The published "byte" of TINYINT to STINYINT is the unchecked one-byte copy.
        return TDW_C_TINYINT == C && TDW_SQL_STINYINT == S ? "byte" : "copy";
    }
    else if constexpr (std::is_base_of_v<ExtendIntegerFunctor<From, To>, F>)
        return std::is_signed_v<From> ? "sign" : "zero";
    else
    {
        static_assert(std::is_base_of_v<CheckedIntegerFunctor<From, To>, F>, "a checked cell");
        const auto low = std::cmp_less(std::numeric_limits<From>::min(), std::numeric_limits<To>::min())
                             ? std::to_string(std::numeric_limits<To>::min())
                             : std::to_string(std::numeric_limits<From>::min());
        const auto high = std::cmp_greater(std::numeric_limits<From>::max(), std::numeric_limits<To>::max())
                              ? std::to_string(std::numeric_limits<To>::max())
                              : std::to_string(std::numeric_limits<From>::max());
        return low + ".." + high;
    }
}

template <TDWType C, int... S> void DerivedRow(std::vector<std::string>& out_kinds, std::integer_sequence<int, S...>)
{
    (out_kinds.push_back(DerivedKind<C, static_cast<TDWType>(TDW_SQL_STINYINT + S)>()), ...);
}

template <int... C> std::vector<std::string> DerivedMatrix(std::integer_sequence<int, C...>)
{
    std::vector<std::string> kinds;
    (DerivedRow<static_cast<TDWType>(TDW_C_STINYINT + C)>(kinds, std::make_integer_sequence<int, 8>{}), ...);
    return kinds;
}

/// The little-endian bytes of the low in_width bytes of a value (the test host is little-endian).
std::string IntegerBytes(unsigned __int128 in_value, std::size_t in_width)
{
    std::string bytes;
    for (std::size_t i = 0; i < in_width; ++i)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(in_value >> (8 * i))));
    return bytes;
}

/// Width and signedness of a C integer source by its row index (0 = STINYINT).
struct SourceShape
{
    std::size_t width;
    bool isSigned;
};
const SourceShape SOURCE_SHAPES[] = {{1, true},  {1, false}, {1, true}, {8, true},  {8, false}, {2, true},
                                     {2, false}, {2, true},  {4, true}, {4, false}, {4, true}};
const SourceShape TARGET_SHAPES[] = {{1, true}, {1, false}, {2, true}, {2, false},
                                     {4, true}, {4, false}, {8, true}, {8, false}};

__int128 MinimumOf(const SourceShape& in_shape)
{
    return in_shape.isSigned ? -(static_cast<__int128>(1) << (8 * in_shape.width - 1)) : 0;
}

__int128 MaximumOf(const SourceShape& in_shape)
{
    return (static_cast<__int128>(1) << (8 * in_shape.width - (in_shape.isSigned ? 1 : 0))) - 1;
}

std::string Decimal(__int128 in_value)
{
    if (in_value < 0)
        return "-" + Decimal(-in_value);
    std::string digits;
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(in_value % 10)));
        in_value /= 10;
    } while (in_value);
    return digits;
}

class IntegerToSqlTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// The integer (its low bytes) as the C type, with a C scale when given.
    SqlOutcome From(short in_cType, __int128 in_value, const SqlTarget& in_target,
                    std::optional<short> in_scale = std::nullopt)
    {
        CSource source = Source(in_cType, in_value);
        source.scale = in_scale;
        return Convert(source, in_target);
    }

    /// The integer's bytes as the C type; the plain codes SQL_C_TINYINT, SQL_C_SHORT and SQL_C_LONG take their own
    /// rows (7, 12, 15), which the standard C metadata gives the signed rows' codes.
    static CSource Source(short in_cType, __int128 in_value)
    {
        CSource source{in_cType, IntegerBytes(static_cast<unsigned __int128>(in_value), WidthOf(in_cType))};
        if (SQL_C_TINYINT == in_cType)
            source.type = TDW_C_TINYINT;
        else if (SQL_C_SHORT == in_cType)
            source.type = TDW_C_SHORT;
        else if (SQL_C_LONG == in_cType)
            source.type = TDW_C_LONG;
        return source;
    }

    /// Converts into a holder whose value bytes were set to in_before first, with a C scale when given.
    SqlOutcome FromInto(short in_cType, __int128 in_value, const SqlTarget& in_target, const std::string& in_before,
                        std::optional<short> in_scale = std::nullopt)
    {
        AutoPtr<SqlTypeMetadata> type = MakeSqlType(in_target);
        AutoPtr<SqlData> target = MakeTarget(*type, 1);
        EXPECT_EQ(in_before.size(), target->GetLength());
        std::memcpy(target->GetBuffer(), in_before.data(), in_before.size());
        SqlCData source(m_cFactory, in_cType);
        std::string storage;
        CSource value = Source(in_cType, in_value);
        value.scale = in_scale;
        DescribeSource(value, source, storage);
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
        return Run(*converter, source, *target);
    }

    static std::size_t WidthOf(short in_cType)
    {
        for (std::size_t i = 0; i < 11; ++i)
        {
            if (C_INTEGER_CODES[i] == in_cType)
                return SOURCE_SHAPES[i].width;
        }
        ADD_FAILURE() << "not an integer C type: " << in_cType;
        return 0;
    }
};

TEST_F(IntegerToSqlTest, DerivedKindsAreThePublishedMatrix)
{
    const std::vector<std::string> derived = DerivedMatrix(std::make_integer_sequence<int, 11>{});
    ASSERT_EQ(88u, derived.size());
    for (std::size_t c = 0; c < 11; ++c)
    {
        for (std::size_t s = 0; s < 8; ++s)
            EXPECT_EQ(PUBLISHED_KINDS[c][s], derived[c * 8 + s]) << "C row " << c + 5 << ", SQL " << s + 51;
    }
}

TEST_F(IntegerToSqlTest, CellsBehaveAsThePublishedMatrixSays)
{
    for (std::size_t c = 0; c < 11; ++c)
    {
        const SourceShape from = SOURCE_SHAPES[c];
        for (std::size_t s = 0; s < 8; ++s)
        {
            const SourceShape to = TARGET_SHAPES[s];
            const std::string kind = PUBLISHED_KINDS[c][s];
            const std::string where = "C row " + std::to_string(c + 5) + ", SQL " + std::to_string(s + 51);
            const std::size_t range = kind.find("..", 1);
            if (std::string::npos == range)
            {
                // Unchecked: every source value arrives, extended as its own signedness says.
                for (__int128 value : {MinimumOf(from), static_cast<__int128>(-1), static_cast<__int128>(0),
                                       static_cast<__int128>(1), MaximumOf(from)})
                {
                    if (value < MinimumOf(from))
                        continue;
                    const unsigned __int128 image = static_cast<unsigned __int128>(value);
                    const SqlOutcome outcome = From(C_INTEGER_CODES[c], value, INTEGER_TARGETS[s]);
                    EXPECT_EQ("", outcome.result) << where << " value " << Decimal(value);
                    EXPECT_EQ(IntegerBytes(image, to.width), outcome.value) << where << " value " << Decimal(value);
                    EXPECT_EQ(to.width, outcome.length) << where;
                }
                continue;
            }
            // Checked: both bounds are stored, one beyond either bound (where the source has it) is refused by side.
            const __int128 low = std::stoll(kind.substr(0, range));
            const __int128 high = static_cast<__int128>(std::stoull(kind.substr(range + 2)));
            EXPECT_EQ(Decimal(low), From(C_INTEGER_CODES[c], low, INTEGER_TARGETS[s]).Brief()) << where;
            EXPECT_EQ(Decimal(high), From(C_INTEGER_CODES[c], high, INTEGER_TARGETS[s]).Brief()) << where;
            if (low - 1 >= MinimumOf(from))
            {
                EXPECT_EQ("22003 small", From(C_INTEGER_CODES[c], low - 1, INTEGER_TARGETS[s]).result) << where;
            }
            if (high + 1 <= MaximumOf(from))
            {
                EXPECT_EQ("22003 large", From(C_INTEGER_CODES[c], high + 1, INTEGER_TARGETS[s]).result) << where;
            }
        }
    }
}

TEST_F(IntegerToSqlTest, TinyintRowIsNeverChecked)
{
    // The byte 0xFF by target: -1 sign-extended into every wider type, the unsigned ones included.
    const char* const expected[] = {"-1", "255", "-1", "65535", "-1", "4294967295", "-1", "18446744073709551615"};
    for (std::size_t s = 0; s < 8; ++s)
    {
        const SqlOutcome outcome = From(SQL_C_TINYINT, 0xFF, INTEGER_TARGETS[s]);
        EXPECT_EQ(expected[s], outcome.Brief()) << "SQL " << s + 51;
        EXPECT_EQ(TARGET_SHAPES[s].width, outcome.length);
    }
    // STINYINT, by contrast, refuses a negative value for every unsigned target.
    EXPECT_EQ("22003 small", From(SQL_C_STINYINT, -1, INTEGER_TARGETS[5]).result);
}

TEST_F(IntegerToSqlTest, FailureLeavesTheTargetAsItWas)
{
    const std::string before = OvrinTest::ValueBytes(std::int16_t{4242});
    const SqlOutcome outcome = FromInto(SQL_C_SBIGINT, 40000, INTEGER_TARGETS[2], before);
    EXPECT_EQ("22003 large", outcome.result);
    EXPECT_EQ(before, outcome.value);
    EXPECT_EQ(2u, outcome.length);
    EXPECT_EQ("22003 small", FromInto(SQL_C_SLONG, -1, INTEGER_TARGETS[1], "\x07").result);
    EXPECT_EQ("7", FromInto(SQL_C_SLONG, -1, INTEGER_TARGETS[1], "\x07").Shown());
}

TEST_F(IntegerToSqlTest, BitTakesZeroAndOneOnly)
{
    struct Case
    {
        short cType;
        __int128 value;
        const char* expected;
    };
    const Case cases[] = {
        {SQL_C_STINYINT, 0, "0"},
        {SQL_C_ULONG, 1, "1"},
        {SQL_C_SSHORT, 2, "22003 large"},
        {SQL_C_SLONG, -1, "22003 small"},
        {SQL_C_UTINYINT, 255, "22003 large"},                  // unsigned values are only ever too large
        {SQL_C_UTINYINT, 128, "22003 large"},                  // the bit pattern 0x80 of an unsigned type
        {SQL_C_STINYINT, -128, "22003 small"},                 // and of a signed one
        {SQL_C_TINYINT, -1, "22003 small"},                    // the plain TINYINT row is signed
        {SQL_C_UBIGINT, 0xFFFFFFFFFFFFFFFFull, "22003 large"}, // the largest UBIGINT
        {SQL_C_SBIGINT, -(static_cast<__int128>(1) << 63), "22003 small"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, From(c.cType, c.value, {SQL_BIT}).Brief()) << c.cType << " " << Decimal(c.value);
    for (short cType : C_INTEGER_CODES)
    {
        EXPECT_EQ("0", From(cType, 0, {SQL_BIT}).Brief()) << cType;
        EXPECT_EQ("1", From(cType, 1, {SQL_BIT}).Brief()) << cType;
    }
    EXPECT_EQ("\x05", FromInto(SQL_C_SSHORT, 7, {SQL_BIT}, "\x05").value) << "a refused value writes nothing";
    // An 8- or 16-bit source with a C scale is the number its text and its intervals take (SSHORT 5 at scale 1 is
    // 0.5): ODBC's rule for a number into a bit, 22001 above 0 and below 2 other than 1 (it answered 22003 by the
    // integer, 1.0 included). The wider sources keep their integer.
    const struct
    {
        short cType;
        __int128 value;
        short scale;
        const char* expected;
    } scaled[] = {
        {SQL_C_SSHORT, 5, 1, "22001"},        // 0.5
        {SQL_C_UTINYINT, 15, 1, "22001"},     // 1.5
        {SQL_C_STINYINT, 10, 1, "1"},         // 1.0
        {SQL_C_USHORT, 100, 2, "1"},          // 1.00
        {SQL_C_SHORT, 0, 3, "0"},             // 0.000
        {SQL_C_SSHORT, 20, 1, "22003 large"}, // 2.0
        {SQL_C_TINYINT, -5, 1, "22003 small"},
        {SQL_C_SSHORT, 1, -1, "22003 large"}, // 10
        {SQL_C_SLONG, 5, 1, "22003 large"},   // the scale of a 32-bit source is not read
        {SQL_C_UBIGINT, 1, 3, "1"},
    };
    for (const auto& c : scaled)
        EXPECT_EQ(c.expected, From(c.cType, c.value, {SQL_BIT}, c.scale).Brief())
            << c.cType << " " << Decimal(c.value) << " scale " << c.scale;
    EXPECT_EQ("\x05", FromInto(SQL_C_SSHORT, 5, {SQL_BIT}, "\x05", 1).value) << "22001 writes nothing";
}

TEST_F(IntegerToSqlTest, SingleFieldIntervals)
{
    struct Case
    {
        short cType;
        __int128 value;
        std::optional<short> scale;
        short sqlType;
        int leadingPrecision;
        const char* expected; // "field -" for a negative interval, "seconds fraction" for SECOND; " ; " a warning
    };
    const Case cases[] = {
        {SQL_C_SBIGINT, 999999999, {}, SQL_INTERVAL_DAY, 9, "999999999"},
        {SQL_C_SBIGINT, 1000000000, {}, SQL_INTERVAL_DAY, 9, "22015 large"}, // ten digits
        {SQL_C_SLONG, 99, {}, SQL_INTERVAL_HOUR, 2, "99"},
        {SQL_C_SLONG, -99, {}, SQL_INTERVAL_HOUR, 2, "99 -"},
        {SQL_C_SLONG, 100, {}, SQL_INTERVAL_HOUR, 2, "22015 large"},
        {SQL_C_SLONG, -100, {}, SQL_INTERVAL_HOUR, 2, "22015 small"},
        {SQL_C_SLONG, 0, {}, SQL_INTERVAL_YEAR, 0, "22015 large"}, // zero counts one digit
        {SQL_C_SLONG, 0, {}, SQL_INTERVAL_YEAR, 1, "0"},
        {SQL_C_SLONG, -2147483648LL, {}, SQL_INTERVAL_MONTH, 9, "22015 small"},
        {SQL_C_UBIGINT, 0xFFFFFFFFFFFFFFFFull, {}, SQL_INTERVAL_MINUTE, 9, "22015 large"},
        {SQL_C_ULONG, 4294967295LL, {}, SQL_INTERVAL_SECOND, 9, "22015 large"},
        {SQL_C_ULONG, 999999999, {}, SQL_INTERVAL_SECOND, 9, "999999999 0"},
        // The C scale of the 8- and 16-bit sources.
        {SQL_C_SSHORT, 1234, 2, SQL_INTERVAL_MINUTE, 2, "12 ; 01S07 down"}, // 12.34
        {SQL_C_SSHORT, 1234, 2, SQL_INTERVAL_MINUTE, 1, "22015 large"},
        {SQL_C_SSHORT, 1200, 2, SQL_INTERVAL_YEAR, 2, "12"},
        {SQL_C_SSHORT, -5, 2, SQL_INTERVAL_HOUR, 0, "22015 small"},
        {SQL_C_SSHORT, 5, 2, SQL_INTERVAL_HOUR, 0, "22015 large"},
        {SQL_C_SSHORT, 5, -2, SQL_INTERVAL_DAY, 3, "500"},
        {SQL_C_SSHORT, 5, -2, SQL_INTERVAL_DAY, 2, "22015 large"},
        {SQL_C_USHORT, 65535, 4, SQL_INTERVAL_DAY, 1, "6 ; 01S07 down"}, // 6.5535
        {SQL_C_SSHORT, -5, 2, SQL_INTERVAL_HOUR, 1, "0 - ; 01S07 up"},   // -0.05: the sign stays
        {SQL_C_SSHORT, 5, 2, SQL_INTERVAL_HOUR, 1, "0 ; 01S07 down"},
        {SQL_C_SLONG, 1234, 2, SQL_INTERVAL_DAY, 4, "1234"}, // the scale of a 32-bit source is ignored
        // SECOND ignores the scale of every source.
        {SQL_C_SSHORT, 1234, 2, SQL_INTERVAL_SECOND, 4, "1234 0"},
        {SQL_C_STINYINT, -128, {}, SQL_INTERVAL_SECOND, 3, "128 0 -"},
        {SQL_C_STINYINT, -128, {}, SQL_INTERVAL_SECOND, 2, "22015 small"},
    };
    for (const Case& c : cases)
    {
        SqlTarget target{c.sqlType};
        target.leadingPrecision = c.leadingPrecision;
        const SqlOutcome outcome = From(c.cType, c.value, target, c.scale);
        EXPECT_EQ(c.expected, outcome.Described())
            << c.cType << " " << Decimal(c.value) << " to " << c.sqlType << "(" << c.leadingPrecision << ")";
        EXPECT_EQ(SQL_INTERVAL_SECOND == c.sqlType ? 12u : 8u, outcome.length);
    }
}

TEST_F(IntegerToSqlTest, IntervalFailuresWriteAsTheirPathSays)
{
    // YEAR to MINUTE: the sign is written, the field keeps its value.
    SqlTarget day{SQL_INTERVAL_DAY};
    day.leadingPrecision = 2;
    SqlOutcome outcome = FromInto(SQL_C_SLONG, -100, day, OvrinTest::ValueBytes(TDWSingleFieldInterval{77, false, {}}));
    EXPECT_EQ("22015 small", outcome.result);
    EXPECT_EQ("77 -", outcome.Shown());
    // SECOND: nothing written.
    SqlTarget second{SQL_INTERVAL_SECOND};
    second.leadingPrecision = 2;
    outcome = FromInto(SQL_C_SLONG, -100, second, OvrinTest::ValueBytes(TDWSecondInterval{77, 5, false, {}}));
    EXPECT_EQ("22015 small", outcome.result);
    EXPECT_EQ("77 5", outcome.Shown());
}

TEST_F(IntegerToSqlTest, TextOfTheExactValue)
{
    struct Case
    {
        short cType;
        __int128 value;
        std::optional<short> scale;
        SqlTarget target;
        const char* text; // the value written (ASCII); "" when nothing is
        const char* result;
    };
    const Case cases[] = {
        // Whole or 22001 (ODBC's rule for a number into a character type): the number is never cut (the integral
        // digits once answered 22003 and a fraction was cut with 01004).
        {SQL_C_SLONG, 0, {}, {SQL_VARCHAR, 0}, "", "22001"}, // a SQL length of 0 takes nothing
        {SQL_C_SBIGINT, -(static_cast<__int128>(1) << 63), {}, {SQL_VARCHAR, 20}, "-9223372036854775808", ""},
        {SQL_C_SBIGINT, -(static_cast<__int128>(1) << 63), {}, {SQL_VARCHAR, 19}, "", "22001"},
        {SQL_C_SLONG, 123456, {}, {SQL_CHAR, 5}, "", "22001"},
        {SQL_C_SLONG, 12345, 3, {SQL_CHAR, 5}, "12345", ""}, // the scale of a 32-bit source is ignored
        {SQL_C_SLONG, 12345, 3, {SQL_CHAR, 4}, "", "22001"},
        {SQL_C_UTINYINT, 255, {}, {SQL_VARCHAR, 10}, "255", ""},
        {SQL_C_USHORT, 65535, 2, {SQL_VARCHAR, 10}, "655.35", ""}, // the cap grows with the C scale
        {SQL_C_USHORT, 65535, 2, {SQL_VARCHAR, 5}, "", "22001"},   // a fraction digit is not cut
        {SQL_C_UTINYINT, 5, 3, {SQL_CHAR, 10}, ".005", ""},
        {SQL_C_STINYINT, -128, 5, {SQL_VARCHAR, 255}, "-.00128", ""}, // beyond the scale-0 cap of 4 characters
        {SQL_C_SSHORT, 0, 2, {SQL_CHAR, 10}, ".00", ""},
        {SQL_C_SSHORT, 0, 2, {SQL_CHAR, 2}, "", "22001"},
        {SQL_C_SSHORT, 0, 0, {SQL_CHAR, 10}, "0", ""},
        {SQL_C_STINYINT, -5, 1, {SQL_CHAR, 4}, "-.5", ""},
        {SQL_C_SSHORT, -5, 1, {SQL_VARCHAR, 3}, "-.5", ""},
        {SQL_C_SSHORT, -5, 1, {SQL_VARCHAR, 2}, "", "22001"}, // not "0"
        {SQL_C_SSHORT, -32768, 2, {SQL_VARCHAR, 10}, "-327.68", ""},
        {SQL_C_SSHORT, -32768, 2, {SQL_VARCHAR, 6}, "", "22001"},
        {SQL_C_SSHORT, -32768, -1, {SQL_VARCHAR, 10}, "-327680", ""}, // the zeros of a negative scale
        {SQL_C_SSHORT, -32768, -1, {SQL_VARCHAR, 6}, "", "22001"},
        {SQL_C_SSHORT, 12345, 2, {SQL_LONGVARCHAR, 100}, "123.45", ""},
        {SQL_C_SSHORT, 12345, 2, {SQL_LONGVARCHAR, 5}, "", "22001"},
        {SQL_C_TINYINT, -5, 1, {SQL_CHAR, 4}, "-.5", ""},
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = From(c.cType, c.value, c.target, c.scale);
        const std::string where = std::to_string(c.cType) + " " + Decimal(c.value);
        EXPECT_EQ(c.result, outcome.result) << where;
        if (!std::string(c.text).empty())
        {
            EXPECT_EQ(c.text, outcome.value) << where;
            EXPECT_EQ(std::string(c.text).size(), static_cast<std::size_t>(outcome.convertedLength)) << where;
        }
    }

    // Wide: the same characters, in code units of the SQL encoding.
    SqlOutcome outcome = From(SQL_C_UBIGINT, 0xFFFFFFFFFFFFFFFFull, {SQL_WVARCHAR, 30, ENC_UTF_16LE});
    EXPECT_EQ(OvrinTest::Widen("18446744073709551615", ENC_UTF_16LE), outcome.value);
    EXPECT_EQ(40, outcome.convertedLength);
    outcome = From(SQL_C_USHORT, 65535, {SQL_WVARCHAR, 10, ENC_UTF_16LE}, 2);
    EXPECT_EQ(OvrinTest::Widen("655.35", ENC_UTF_16LE), outcome.value);
    EXPECT_EQ("", outcome.result);
    outcome = From(SQL_C_SSHORT, -32768, {SQL_WCHAR, 10, ENC_UTF_32BE}, -1);
    std::string utf32be;
    for (char c : std::string("-327680"))
        utf32be += std::string(3, '\0') + c;
    EXPECT_EQ(utf32be, outcome.value) << "the character in the last byte of each unit";
    outcome = From(SQL_C_SSHORT, -32768, {SQL_WCHAR, 10, ENC_UTF_8}, 2);
    EXPECT_EQ("-327.68", outcome.value) << "a one-byte encoding";
    EXPECT_EQ("22001", From(SQL_C_SLONG, -123, {SQL_WVARCHAR, 3, ENC_UTF_16LE}).result);
    EXPECT_EQ("22001", From(SQL_C_SSHORT, -32768, {SQL_WCHAR, 6, ENC_UTF_32BE}, 2).result);
}

TEST_F(IntegerToSqlTest, TextOptionsFollowTheSharedFlagRule)
{
    struct Case
    {
        bool keepLeadingZero;
        bool truncateZero;
        __int128 value;
        const char* text;
    };
    const Case cases[] = {
        {false, false, 0, ".00"}, {true, false, 0, "0.00"},   {false, true, 0, "0"},
        {true, true, 0, "0"},     {true, false, -5, "-0.05"}, {false, false, -5, "-.05"},
    };
    for (const Case& c : cases)
    {
        OvrinTest::NumericTextOptions options(c.keepLeadingZero, c.truncateZero);
        m_sqlFactory.AssociateConversionFlagsSource(options);
        EXPECT_EQ(c.text, From(SQL_C_SSHORT, c.value, {SQL_VARCHAR, 10}, 2).value)
            << c.keepLeadingZero << c.truncateZero << " from the SQL description";
        EXPECT_EQ(OvrinTest::Widen(c.text, ENC_UTF_16LE),
                  From(SQL_C_SSHORT, c.value, {SQL_WVARCHAR, 10, ENC_UTF_16LE}, 2).value);
    }
    // The factory's source replaces the description's answers.
    OvrinTest::NumericTextOptions keep(true, false);
    OvrinTest::NumericTextOptions none(false, false);
    m_sqlFactory.AssociateConversionFlagsSource(none);
    m_factory.AssociateConversionFlagsSource(keep);
    EXPECT_EQ("0.05", From(SQL_C_USHORT, 5, {SQL_VARCHAR, 10}, 2).value);
}

TEST_F(IntegerToSqlTest, ExactAndApproximateNumbers)
{
    struct Case
    {
        short cType;
        __int128 value;
        SqlTarget target;
        const char* expected;
        const char* result;
    };
    const Case cases[] = {
        {SQL_C_SLONG, 0, {SQL_NUMERIC, {}, ENC_INVALID, 1, 0}, "0", ""},
        {SQL_C_STINYINT, -128, {SQL_DECIMAL, {}, ENC_INVALID, 3, 0}, "-128", ""},            // the sign is not a digit
        {SQL_C_SSHORT, 1000, {SQL_NUMERIC, {}, ENC_INVALID, 3, 0}, "1000", "22003 invalid"}, // stored all the same
        {SQL_C_SLONG, 12345, {SQL_DECIMAL, {}, ENC_INVALID, 5, 2}, "12345", ""}, // scale 0, all digits counted
        {SQL_C_SLONG, 12345, {SQL_NUMERIC, {}, ENC_INVALID, 4, 2}, "12345", "22003 invalid"},
        {SQL_C_SBIGINT,
         -(static_cast<__int128>(1) << 63),
         {SQL_DECIMAL, {}, ENC_INVALID, 19, 0},
         "-9223372036854775808",
         ""},
        {SQL_C_SBIGINT,
         -(static_cast<__int128>(1) << 63),
         {SQL_DECIMAL, {}, ENC_INVALID, 18, 0},
         "-9223372036854775808",
         "22003 invalid"},
        {SQL_C_UBIGINT, 0xFFFFFFFFFFFFFFFFull, {SQL_DECIMAL, {}, ENC_INVALID, 20, 0}, "18446744073709551615", ""},
        {SQL_C_SLONG, 0, {SQL_NUMERIC, {}, ENC_INVALID, 0, 0}, "0", "22003 invalid"}, // precision 0: every value
        {SQL_C_SSHORT, 1234, {SQL_NUMERIC, {}, ENC_INVALID, 10, 2}, "1234", ""},      // no C scale here
        {SQL_C_UBIGINT, 0xFFFFFFFFFFFFFFFFull, {SQL_DOUBLE}, "1.8446744073709552e+19", ""},
        {SQL_C_SLONG, 16777217, {SQL_REAL}, "16777216", ""},
        {SQL_C_ULONG, 4294967295LL, {SQL_DOUBLE}, "4294967295", ""},
        {SQL_C_ULONG, 4294967295LL, {SQL_FLOAT}, "4294967295", ""},
        {SQL_C_UBIGINT, static_cast<__int128>(1) << 63, {SQL_REAL}, "9.22337204e+18", ""}, // positive
        {SQL_C_TINYINT, 0xFF, {SQL_DOUBLE}, "-1", ""},
        {SQL_C_UTINYINT, 0xFF, {SQL_DOUBLE}, "255", ""},
        {SQL_C_SBIGINT, (static_cast<__int128>(1) << 53) + 1, {SQL_DOUBLE}, "9007199254740992", ""}, // ties to even
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = From(c.cType, c.value, c.target);
        const std::string where =
            std::to_string(c.cType) + " " + Decimal(c.value) + " to " + std::to_string(c.target.sqlType);
        EXPECT_EQ(c.result, outcome.result) << where;
        EXPECT_EQ(c.expected, outcome.Shown()) << where;
        EXPECT_EQ(GetTDWImageSize(outcome.type), outcome.length) << where;
        if (TDW_SQL_NUMERIC == outcome.type || TDW_SQL_DECIMAL == outcome.type)
        {
            EXPECT_EQ(0, OvrinTest::ValueAs<TDWExactNumericType>(outcome.value).GetScale()) << where;
        }
    }
}

TEST_F(IntegerToSqlTest, PlainRowsBehaveAsTheirSignedTwins)
{
    const std::pair<short, short> twins[] = {
        {SQL_C_TINYINT, SQL_C_STINYINT}, {SQL_C_SHORT, SQL_C_SSHORT}, {SQL_C_LONG, SQL_C_SLONG}};
    std::vector<SqlTarget> targets = {{SQL_CHAR, 3},
                                      {SQL_VARCHAR, 20},
                                      {SQL_WVARCHAR, 4, ENC_UTF_16LE},
                                      {SQL_BIT},
                                      {SQL_NUMERIC, {}, ENC_INVALID, 3, 0},
                                      {SQL_DECIMAL, {}, ENC_INVALID, 2, 1},
                                      {SQL_REAL},
                                      {SQL_DOUBLE},
                                      {SQL_INTERVAL_DAY, {}, ENC_INVALID, {}, {}, 2},
                                      {SQL_INTERVAL_SECOND, {}, ENC_INVALID, 6, {}, 3}};
    targets.insert(targets.end(), std::begin(INTEGER_TARGETS), std::end(INTEGER_TARGETS));
    for (const auto& [plain, twin] : twins)
    {
        const SourceShape shape = SOURCE_SHAPES[WidthOf(plain) == 1 ? 0 : WidthOf(plain) == 2 ? 5 : 8];
        for (const SqlTarget& target : targets)
        {
            // TINYINT into the integers is the one row that differs: never checked.
            if (SQL_C_TINYINT == plain && (SQL_TINYINT == target.sqlType || SQL_SMALLINT == target.sqlType ||
                                           SQL_INTEGER == target.sqlType || SQL_BIGINT == target.sqlType))
                continue;
            for (__int128 value : {MinimumOf(shape), static_cast<__int128>(-5), static_cast<__int128>(0),
                                   static_cast<__int128>(1), static_cast<__int128>(99), MaximumOf(shape)})
            {
                for (short scale : {0, 2})
                {
                    const SqlOutcome a = From(plain, value, target, scale);
                    const SqlOutcome b = From(twin, value, target, scale);
                    EXPECT_EQ(b.Brief(), a.Brief())
                        << plain << " " << Decimal(value) << " scale " << scale << " to " << target.sqlType;
                    EXPECT_EQ(b.value, a.value);
                    EXPECT_EQ(b.convertedLength, a.convertedLength);
                }
            }
        }
    }
}

TEST_F(IntegerToSqlTest, ConversionsAllocateNothing)
{
    const SqlTarget targets[] = {{SQL_INTEGER},
                                 {SQL_TINYINT},
                                 {SQL_BIT},
                                 {SQL_VARCHAR, 20},
                                 {SQL_WVARCHAR, 20, ENC_UTF_16LE},
                                 {SQL_NUMERIC, {}, ENC_INVALID, 18, 4},
                                 {SQL_DOUBLE},
                                 {SQL_INTERVAL_DAY, {}, ENC_INVALID, {}, {}, 9},
                                 {SQL_INTERVAL_SECOND, {}, ENC_INVALID, 6, {}, 9}};
    for (short cType : {SQL_C_SLONG, SQL_C_SSHORT, SQL_C_UBIGINT})
    {
        for (const SqlTarget& target : targets)
        {
            AutoPtr<SqlTypeMetadata> type = MakeSqlType(target);
            AutoPtr<SqlData> holder = MakeTarget(*type, 1);
            SqlCData source(m_cFactory, cType);
            std::string storage;
            // 1.00 at scale 2 (no fraction to drop); the 32- and 64-bit sources, whose scale is not read, take 1
            // into BIT.
            CSource value = Source(cType, SQL_BIT == target.sqlType && SQL_C_SSHORT != cType ? 1 : 100);
            value.scale = 2;
            DescribeSource(value, source, storage);
            AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *holder, &m_listener);
            delete converter->Convert(source, *holder); // a text holder grows once
            const OvrinTest::AllocationCount count;
            for (int i = 0; i < 100; ++i)
                EXPECT_EQ(nullptr, converter->Convert(source, *holder)) << cType << " to " << target.sqlType;
            EXPECT_EQ(0u, count.Allocations()) << cType << " to " << target.sqlType;
        }
    }
}
} // namespace IntegerToSqlCases
