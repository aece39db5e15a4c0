// The eight integer types to every C type that takes them, through the converter and as direct functor calls (with a
// buffer and without): the copy, widening and range-checked integer cells against the published cell table, BIT,
// text and wide text with their too-small-buffer results, FLOAT, DOUBLE, the NUMERIC structure, the binary image and
// the intervals with their leading-precision and field-limit rules.
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"

#include "NumberToCTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>
#include <type_traits>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CellOutcome;
using OvrinTest::CTarget;
using OvrinTest::ShowCValue;
using OvrinTest::SignedDecimal;
using OvrinTest::TextOf;

// Row order of the cell table. The shape test uses this array only to label failures, since its
// rows are built one by one, so a change of order has to be made in three places: here, in the
// table and in the list of DescribeRow calls. The multi-field interval test walks the same array.
constexpr TDWType INTEGER_SOURCES[] = {TDW_SQL_STINYINT, TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT, TDW_SQL_USMALLINT,
                                       TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, TDW_SQL_SBIGINT,   TDW_SQL_UBIGINT};
// Column order of the cell table. The array has to stay constexpr because DescribeRow uses its
// elements as template arguments. TDW_C_TINYINT, TDW_C_SHORT and TDW_C_LONG have columns of their
// own next to the explicitly signed codes, and the TINYINT column does differ from STINYINT:
// UTINYINT is copied into the first and range-checked into the second.
constexpr TDWType INTEGER_TARGETS[] = {TDW_C_STINYINT, TDW_C_UTINYINT, TDW_C_TINYINT, TDW_C_SSHORT,
                                       TDW_C_USHORT,   TDW_C_SHORT,    TDW_C_SLONG,   TDW_C_ULONG,
                                       TDW_C_LONG,     TDW_C_SBIGINT,  TDW_C_UBIGINT};

/// The value image of an integer source: the low bytes of the value in two's complement.
std::string IntegerValue(TDWType in_source, __int128 in_value)
{
    // The image size decides how many bytes are kept. A value outside the source type would lose
    // its high bytes without notice, so the case tables must stay within the range of the source
    // they name.
    std::string bytes(GetTDWImageSize(in_source), '\0');
    for (char& byte : bytes)
    {
        // Low byte first. For -2 as a four-byte source the first byte is 0xFE; the shift then
        // leaves -1, which gives 0xFF three times, so the image is FE FF FF FF. This relies on the
        // right shift of a negative value keeping its sign.
        byte = static_cast<char>(in_value & 0xFF);
        in_value >>= 8;
    }
    return bytes;
}

/// How the cell (S, C) treats values, in the words of the published cell table: "copy", "copy, sign-ext.",
/// "copy, zero-ext." or the accepted range with S (values below post TOO_SMALL) and L (values above TOO_LARGE).
template <TDWType S, TDWType C> std::string DescribeCell()
{
    // Nothing is converted here: the answer comes from the base class that the functor for this
    // cell derives from, so the test sees which implementation was chosen at compile time.
    typedef SqlToCFunctor<S, C> Functor;
    typedef SqlIntegerType<S> From;
    typedef CIntegerType<C> To;
    // The copy shape is keyed by size alone, so signedness plays no part in this test: UTINYINT to
    // TINYINT is a "copy" although 200 then reads as -56.
    if constexpr (std::is_base_of_v<CopyFixedValueFunctor<sizeof(From)>, Functor>)
        return "copy";
    else if constexpr (std::is_base_of_v<ExtendIntegerFunctor<From, To>, Functor>)
        return std::is_signed_v<From> ? "copy, sign-ext." : "copy, zero-ext.";
    else
    {
        // A cell built on some other base stops the compilation here instead of being described
        // with a range it does not check.
        static_assert(std::is_base_of_v<CheckedIntegerFunctor<From, To>, Functor>, "one of the three shapes");
        // The two flags come from the converter's own shape, while the bounds below are worked out
        // separately from numeric_limits. A disagreement between flags and range therefore shows
        // up as a mismatch with the table.
        constexpr IntToIntShape shape = IntToIntShapeOf<From, To>();
        // The lower bound is the larger of the two minima. std::cmp_greater compares by value
        // across signedness, where a plain > could turn a negative minimum into a huge unsigned
        // number. SSMALLINT to USHORT compares -32768 with 0 and gives 0.
        const long long low = std::cmp_greater(std::numeric_limits<From>::min(), std::numeric_limits<To>::min())
                                  ? static_cast<long long>(std::numeric_limits<From>::min())
                                  : static_cast<long long>(std::numeric_limits<To>::min());
        // The upper bound is the smaller of the two maxima, held unsigned because a 64-bit
        // unsigned maximum does not fit long long. SBIGINT to UBIGINT takes the source's
        // 9223372036854775807.
        const unsigned long long high = std::cmp_less(std::numeric_limits<From>::max(), std::numeric_limits<To>::max())
                                            ? static_cast<unsigned long long>(std::numeric_limits<From>::max())
                                            : static_cast<unsigned long long>(std::numeric_limits<To>::max());
        // A letter appears only for a side that is tested. SINTEGER to USHORT gives "0..65535 SL",
        // but UINTEGER to USHORT gives "0..65535 L", as an unsigned source has no value below 0.
        return std::to_string(low) + ".." + std::to_string(high) + " " + (shape.testsBelow ? "S" : "") +
               (shape.testsAbove ? "L" : "");
    }
}

// Expands to one DescribeCell call per index, in the order of INTEGER_TARGETS, so position c in
// the result is column c of the table.
template <TDWType S, std::size_t... I> std::vector<std::string> DescribeRow(std::index_sequence<I...>)
{
    return {DescribeCell<S, INTEGER_TARGETS[I]>()...};
}

// Bridges run-time type codes and compile-time functors: the case tables below hold the source
// type as plain data, whereas ConvertRowCell needs it as a template argument.
class IntegerToCTest : public OvrinTest::NumberToCTest
{
protected:
    // Builds the value image at the size of the source type and hands it to the instantiation for
    // that type. The C type stays a run-time argument, and the target settings pass through
    // unchanged.
    CellOutcome Integer(TDWType in_source, TDWType in_cType, __int128 in_value, const CTarget& in_target = {})
    {
        const std::string value = IntegerValue(in_source, in_value);
        switch (in_source)
        {
        case TDW_SQL_STINYINT:
            return ConvertRowCell<TDW_SQL_STINYINT>(in_cType, value, in_target);
        case TDW_SQL_UTINYINT:
            return ConvertRowCell<TDW_SQL_UTINYINT>(in_cType, value, in_target);
        case TDW_SQL_SSMALLINT:
            return ConvertRowCell<TDW_SQL_SSMALLINT>(in_cType, value, in_target);
        case TDW_SQL_USMALLINT:
            return ConvertRowCell<TDW_SQL_USMALLINT>(in_cType, value, in_target);
        case TDW_SQL_SINTEGER:
            return ConvertRowCell<TDW_SQL_SINTEGER>(in_cType, value, in_target);
        case TDW_SQL_UINTEGER:
            return ConvertRowCell<TDW_SQL_UINTEGER>(in_cType, value, in_target);
        case TDW_SQL_SBIGINT:
            return ConvertRowCell<TDW_SQL_SBIGINT>(in_cType, value, in_target);
        // TDW_SQL_UBIGINT lands here, and so would a code that is not one of the eight integer
        // sources, so callers must pass only those eight.
        default:
            return ConvertRowCell<TDW_SQL_UBIGINT>(in_cType, value, in_target);
        }
    }
};

// Needs no fixture, as it inspects types and runs no conversion. The table is written out by hand
// so that the derived shapes are held against something that does not come from the same
// templates.
TEST(IntegerCellShapesTest, DerivedShapesMatchTheCellTable)
{
    // clang-format off
    // STINYINT UTINYINT TINYINT SSHORT USHORT SHORT SLONG ULONG LONG SBIGINT UBIGINT, as the published table has them.
    const std::vector<std::vector<std::string>> table = {
        {"copy", "0..127 S", "copy", "copy, sign-ext.", "0..127 S", "copy, sign-ext.", "copy, sign-ext.", "0..127 S",
         "copy, sign-ext.", "copy, sign-ext.", "0..127 S"},                                                   // STINYINT
        {"0..127 L", "copy", "copy", "copy, zero-ext.", "copy, zero-ext.", "copy, zero-ext.", "copy, zero-ext.",
         "copy, zero-ext.", "copy, zero-ext.", "copy, zero-ext.", "copy, zero-ext."},                         // UTINYINT
        {"-128..127 SL", "0..255 SL", "-128..127 SL", "copy", "0..32767 S", "copy", "copy, sign-ext.", "0..32767 S",
         "copy, sign-ext.", "copy, sign-ext.", "0..32767 S"},                                                 // SSMALLINT
        {"0..127 L", "0..255 L", "0..127 L", "0..32767 L", "copy", "0..32767 L", "copy, zero-ext.",
         "copy, zero-ext.", "copy, zero-ext.", "copy, zero-ext.", "copy, zero-ext."},                         // USMALLINT
        {"-128..127 SL", "0..255 SL", "-128..127 SL", "-32768..32767 SL", "0..65535 SL", "-32768..32767 SL", "copy",
         "0..2147483647 S", "copy", "copy, sign-ext.", "0..2147483647 S"},                                    // SINTEGER
        {"0..127 L", "0..255 L", "0..127 L", "0..32767 L", "0..65535 L", "0..32767 L", "0..2147483647 L", "copy",
         "0..2147483647 L", "copy, zero-ext.", "copy, zero-ext."},                                            // UINTEGER
        {"-128..127 SL", "0..255 SL", "-128..127 SL", "-32768..32767 SL", "0..65535 SL", "-32768..32767 SL",
         "-2147483648..2147483647 SL", "0..4294967295 SL", "-2147483648..2147483647 SL", "copy",
         "0..9223372036854775807 S"},                                                                         // SBIGINT
        {"0..127 L", "0..255 L", "0..127 L", "0..32767 L", "0..65535 L", "0..32767 L", "0..2147483647 L",
         "0..4294967295 L", "0..2147483647 L", "0..9223372036854775807 L", "copy"},                           // UBIGINT
    };
    // clang-format on
    const auto targets = std::make_index_sequence<std::size(INTEGER_TARGETS)>{};
    // Each source has to be spelled out because it is a template argument. The rows must follow
    // the row order of the table.
    const std::vector<std::vector<std::string>> derived = {
        DescribeRow<TDW_SQL_STINYINT>(targets),  DescribeRow<TDW_SQL_UTINYINT>(targets),
        DescribeRow<TDW_SQL_SSMALLINT>(targets), DescribeRow<TDW_SQL_USMALLINT>(targets),
        DescribeRow<TDW_SQL_SINTEGER>(targets),  DescribeRow<TDW_SQL_UINTEGER>(targets),
        DescribeRow<TDW_SQL_SBIGINT>(targets),   DescribeRow<TDW_SQL_UBIGINT>(targets)};
    // The loop bounds come from the table alone, so both sides must have the same number of rows
    // and columns.
    for (std::size_t s = 0; s < table.size(); ++s)
    {
        for (std::size_t c = 0; c < table[s].size(); ++c)
            EXPECT_EQ(table[s][c], derived[s][c]) << INTEGER_SOURCES[s] << "/" << INTEGER_TARGETS[c];
    }
}

// The cases sit on or next to the limits of the target. An accepted value is stored and posts
// nothing; a refused one leaves the buffer as it was and posts 22003 with the side on which it
// fell out, so -1 into BIT is "small" and 2 is "large".
TEST_F(IntegerToCTest, IntegerAndBitCells)
{
    // clang-format off
    const struct
    {
        TDWType source;
        TDWType target;
        // Wide enough for both INT64_MIN and UINT64_MAX, so one column serves signed and unsigned
        // sources. The row just above the SBIGINT maximum casts before adding 1, because the sum
        // would overflow a 64-bit signed type.
        __int128 value;
        std::string stored;
        std::string result;
    } cases[] = {
        {TDW_SQL_SBIGINT, TDW_C_BIT, 2, "<untouched>", "22003 large"},
        {TDW_SQL_SINTEGER, TDW_C_BIT, -1, "<untouched>", "22003 small"},
        {TDW_SQL_UTINYINT, TDW_C_BIT, 255, "<untouched>", "22003 large"},
        {TDW_SQL_UBIGINT, TDW_C_BIT, 1, "1", ""},
        {TDW_SQL_STINYINT, TDW_C_BIT, 0, "0", ""},
        {TDW_SQL_UBIGINT, TDW_C_SBIGINT, 9223372036854775807, "9223372036854775807", ""},
        {TDW_SQL_UBIGINT, TDW_C_SBIGINT, static_cast<__int128>(9223372036854775807) + 1, "<untouched>", "22003 large"},
        {TDW_SQL_SBIGINT, TDW_C_UBIGINT, -1, "<untouched>", "22003 small"},
        {TDW_SQL_SBIGINT, TDW_C_UBIGINT, 9223372036854775807, "9223372036854775807", ""},
        {TDW_SQL_SINTEGER, TDW_C_UTINYINT, -1, "<untouched>", "22003 small"},
        {TDW_SQL_SINTEGER, TDW_C_UTINYINT, 256, "<untouched>", "22003 large"},
        {TDW_SQL_SINTEGER, TDW_C_UTINYINT, 255, "255", ""},
        {TDW_SQL_SBIGINT, TDW_C_SLONG, -2147483648LL, "-2147483648", ""},
        {TDW_SQL_SBIGINT, TDW_C_SLONG, -2147483649LL, "<untouched>", "22003 small"},
        {TDW_SQL_SBIGINT, TDW_C_LONG, 2147483648LL, "<untouched>", "22003 large"},
        {TDW_SQL_UTINYINT, TDW_C_TINYINT, 200, "-56", ""},                   // the unchecked copy: the bit pattern
        {TDW_SQL_UTINYINT, TDW_C_STINYINT, 200, "<untouched>", "22003 large"},
        {TDW_SQL_STINYINT, TDW_C_TINYINT, -1, "-1", ""},
        {TDW_SQL_USMALLINT, TDW_C_SHORT, 32768, "<untouched>", "22003 large"},
        {TDW_SQL_SSMALLINT, TDW_C_SHORT, -32768, "-32768", ""},
        {TDW_SQL_UINTEGER, TDW_C_LONG, 2147483648LL, "<untouched>", "22003 large"},
        {TDW_SQL_UINTEGER, TDW_C_SBIGINT, 4294967295LL, "4294967295", ""},
        {TDW_SQL_STINYINT, TDW_C_SSHORT, -1, "-1", ""},                      // sign extension
        {TDW_SQL_UTINYINT, TDW_C_SSHORT, 255, "255", ""},                    // zero extension
        {TDW_SQL_SSMALLINT, TDW_C_SBIGINT, -1, "-1", ""},
        {TDW_SQL_SINTEGER, TDW_C_ULONG, -2147483648LL, "<untouched>", "22003 small"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Integer(c.source, c.target, c.value);
        const std::string label =
            std::to_string(c.source) + "/" + std::to_string(c.target) + " " + SignedDecimal(c.value);
        // The expected length is the size of the buffer here; the NUMERIC and interval tests pass
        // 19 and 28 outright.
        OvrinTest::ExpectFixedCell(out, c.stored, ShowCValue(c.target, out.converted.buffer), c.result,
                                   static_cast<long>(out.converted.buffer.size()), label);
    }
}

// The buffer must hold the sign, the digits and a terminating zero byte, but the reported length
// leaves the terminator out. -32768 has 6 characters, so it needs 7 bytes and reports 6. One byte
// less and the whole value is refused, with no cut-off text.
TEST_F(IntegerToCTest, CharText)
{
    // clang-format off
    const struct
    {
        TDWType source;
        __int128 value;
        long capacity;
        std::string bytes;  // the buffer's first bytes afterwards ("" when untouched: a refused value writes nothing)
        // Expected for refused rows as well: 7 with capacity 0 still reports 1, which tells the
        // caller how much room the text needs.
        long length;
        std::string result;
    } cases[] = {
        {TDW_SQL_SBIGINT, INT64_MIN, 21, std::string("-9223372036854775808\0", 21), 20, ""},
        {TDW_SQL_SBIGINT, INT64_MIN, 20, "", 20, "22003 invalid"}, // one byte short: no digit written
        {TDW_SQL_UBIGINT, UINT64_MAX, 21, std::string("18446744073709551615\0", 21), 20, ""},
        {TDW_SQL_SSMALLINT, -32768, 7, std::string("-32768\0", 7), 6, ""},
        {TDW_SQL_STINYINT, -128, 5, std::string("-128\0", 5), 4, ""},
        {TDW_SQL_UTINYINT, 255, 4, std::string("255\0", 4), 3, ""},
        {TDW_SQL_SINTEGER, 0, 2, std::string("0\0", 2), 1, ""},
        {TDW_SQL_SINTEGER, 0, 1, "", 1, "22003 invalid"},
        {TDW_SQL_SINTEGER, 12345, 6, std::string("12345\0", 6), 5, ""},
        {TDW_SQL_SINTEGER, 12345, 5, "", 5, "22003 invalid"}, // the length is the text's
        {TDW_SQL_SSMALLINT, -7, 1, "", 2, "22003 invalid"},
        {TDW_SQL_USMALLINT, 7, 0, "", 1, "22003 invalid"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Integer(c.source, TDW_C_CHAR, c.value, CTarget{.capacity = c.capacity});
        const std::string label = SignedDecimal(c.value) + " in " + std::to_string(c.capacity);
        // Compares just as many bytes as the case lists. For a refused row that is none, so the
        // proof that nothing was written is left to the next check.
        EXPECT_EQ(c.bytes, std::string(out.converted.buffer.begin(), out.converted.buffer.begin() + c.bytes.size()))
            << label;
        // The size comparison comes first so that text filling the whole buffer does not lead to a
        // read past its end. In the other rows the byte after the expected ones must still be the
        // fill byte; for a refused row that is the first byte of the buffer.
        EXPECT_TRUE(c.bytes.size() == out.converted.buffer.size() ||
                    OvrinTest::GuardedBuffer::FILL == out.converted.buffer[c.bytes.size()])
            << label << ": nothing after the text";
        EXPECT_EQ(c.length, out.converted.length) << label;
        EXPECT_EQ(c.result, out.converted.result) << label;
        // Without a buffer: the text's length and no result.
        EXPECT_EQ(static_cast<long>(SignedDecimal(c.value).size()), out.nullLength) << label;
        // Holds for the refused rows too: a capacity that is too small matters only when there is
        // a buffer to write to.
        EXPECT_EQ("", out.nullPosts) << label;
    }
}

TEST_F(IntegerToCTest, CharLengthComesFromTheBuilder)
{
    // The length the caller passes is replaced by the buffer length captured when the converter was made.
    AutoPtr<SqlTypeMetadata> source = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlCTypeMetadata> target = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    // The order is the point of the test: 3 is set before the functor is built and 64 after it.
    // 1234 needs 5 bytes, so it is refused under the first value and would fit under the second.
    target->SetOctetLength(3);
    const SqlToCFunctor<TDW_SQL_SINTEGER, TDW_C_CHAR> functor(SqlToCBuildContext(*source, *target, nullptr));
    target->SetOctetLength(64);
    const int value = 1234;
    char buffer[64];
    // Both the passed length and the real array are 64, so a functor that used this argument would
    // succeed and fail the expectation without overrunning the buffer.
    long length = 64;
    OvrinTest::RecordingConversionListener listener;
    functor(&value, 4, buffer, length, listener);
    EXPECT_EQ("22003 invalid", listener.Joined());
    EXPECT_EQ(4, length); // the text's length
}

// Capacity and length both count bytes, and the terminator is one code unit of the encoding. -12
// in UTF-16 takes 3 units of 2 bytes plus 2 for the terminator, so 8 bytes suffice and the length
// is 6; in UTF-32 the same text needs 16 and reports 12.
TEST_F(IntegerToCTest, WideText)
{
    // Builds the expected content of a buffer that was never written, so a refused row can compare
    // all its bytes. With capacity 7 the three characters of -12 would fit and only the terminator
    // would not, yet all 7 bytes must still be fill.
    const auto untouched = [](std::size_t in_count)
    { return std::string(in_count, static_cast<char>(OvrinTest::GuardedBuffer::FILL)); };
    // clang-format off
    const struct
    {
        TDWType source;
        __int128 value;
        EncodingType encoding;
        long capacity;
        std::string bytes;
        long length;
        std::string result;
    } cases[] = {
        {TDW_SQL_SINTEGER, -12, ENC_UTF_16LE, 8, OvrinTest::Bytes("2D00310032000000"), 6, ""},
        {TDW_SQL_SINTEGER, -12, ENC_UTF_16LE, 7, untouched(7), 6, "22003 invalid"}, // nothing written
        {TDW_SQL_SINTEGER, -12, ENC_UTF_32BE, 16, OvrinTest::Bytes("0000002D000000310000003200000000"), 12, ""},
        {TDW_SQL_SINTEGER, -12, ENC_UTF_16BE, 8, OvrinTest::Bytes("002D003100320000"), 6, ""},
        {TDW_SQL_SINTEGER, -12, ENC_UTF_32LE, 16, OvrinTest::Bytes("2D000000310000003200000000000000"), 12, ""},
        {TDW_SQL_UBIGINT, 42, ENC_UTF_8, 3, std::string("42\0", 3), 2, ""},           // one-byte units
        {TDW_SQL_UBIGINT, 42, ENC_UTF_8, 2, untouched(2), 2, "22003 invalid"},
        {TDW_SQL_SBIGINT, INT64_MIN, ENC_UTF_16LE, 42, "", 40, ""},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out =
            Integer(c.source, TDW_C_WCHAR, c.value, CTarget{.capacity = c.capacity, .encoding = c.encoding});
        const std::string label = SignedDecimal(c.value) + " in " + std::to_string(c.capacity);
        // An empty expectation compares nothing, so the INT64_MIN row checks length and result
        // alone: 20 characters make 40 bytes, and the terminator brings them to exactly 42.
        EXPECT_EQ(c.bytes, std::string(out.converted.buffer.begin(), out.converted.buffer.begin() + c.bytes.size()))
            << label;
        EXPECT_EQ(c.length, out.converted.length) << label;
        EXPECT_EQ(c.result, out.converted.result) << label;
        // Without a buffer the length is again in bytes of the target encoding, the same as with
        // one, and refused rows post nothing.
        EXPECT_EQ(c.length, out.nullLength) << label;
        EXPECT_EQ("", out.nullPosts) << label;
    }
}

// The values need more significand bits than the target has. A float holds 24, so 16777217 (2^24 +
// 1) lies halfway between 16777216 and 16777218 and goes to the first, whose significand is even.
// 2^53 + 1 is the same tie for a double.
TEST_F(IntegerToCTest, FloatingTargetsRoundToNearestEven)
{
    // clang-format off
    const struct
    {
        TDWType source;
        TDWType target;
        __int128 value;
        std::string stored;
    } cases[] = {
        {TDW_SQL_UBIGINT, TDW_C_DOUBLE, UINT64_MAX, "1.8446744073709552e+19"}, // 2^64, converted as unsigned
        {TDW_SQL_UBIGINT, TDW_C_FLOAT, UINT64_MAX, "1.84467441e+19"},
        {TDW_SQL_SBIGINT, TDW_C_DOUBLE, (static_cast<__int128>(1) << 53) + 1, "9007199254740992"},
        {TDW_SQL_SINTEGER, TDW_C_FLOAT, 16777217, "16777216"},
        {TDW_SQL_SINTEGER, TDW_C_FLOAT, 2147483647, "2.14748365e+09"},
        {TDW_SQL_UINTEGER, TDW_C_DOUBLE, 4294967295LL, "4294967295"},
        {TDW_SQL_SBIGINT, TDW_C_FLOAT, 16777219, "16777220"},                 // a tie goes to the even significand
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Integer(c.source, c.target, c.value);
        EXPECT_EQ(c.stored, ShowCValue(c.target, out.converted.buffer)) << SignedDecimal(c.value);
        // Losing low digits is not reported: an inexact result counts as a success.
        EXPECT_EQ("", out.converted.result);
        EXPECT_EQ(TDW_C_FLOAT == c.target ? 4 : 8, out.nullLength);
    }
}

// The value is multiplied by 10^scale and its digits are counted against the precision. 12345 at
// scale 2 becomes 1234500, seven digits, so precision 7 accepts it and 6 does not. INT64_MAX has
// 19 digits: scale 19 makes 38 and passes, scale 20 makes 39 and is refused.
TEST_F(IntegerToCTest, NumericStructure)
{
    // clang-format off
    const struct
    {
        TDWType source;
        __int128 value;
        short precision;
        // A negative scale drops trailing digits, which must be zeros: 12300 at -2 is stored as
        // 123 (7b). The dropped places still count towards the precision, so 0 at scale -2 needs
        // three digits and is refused at precision 2.
        short scale;
        // Reads precision/scale/sign/magnitude, the last in hexadecimal. The sign is 1 for zero
        // and positive values and 0 for negative ones; 12345 is 3039.
        std::string stored;
        std::string result;
    } cases[] = {
        {TDW_SQL_SINTEGER, 12345, 38, 0, "38/0/1/3039", ""},
        {TDW_SQL_SINTEGER, -12345, 38, 0, "38/0/0/3039", ""},
        {TDW_SQL_SINTEGER, 0, 38, 0, "38/0/1/0", ""},
        {TDW_SQL_SINTEGER, 0, 0, 0, "<untouched>", "22003 large"},          // zero counts one digit
        {TDW_SQL_SINTEGER, 12345, 4, 0, "<untouched>", "22003 large"},
        {TDW_SQL_SINTEGER, -12345, 4, 0, "<untouched>", "22003 small"},
        {TDW_SQL_SINTEGER, 12345, 7, 2, "7/2/1/12d644", ""},                // 1234500
        {TDW_SQL_SINTEGER, 12345, 6, 2, "<untouched>", "22003 large"},
        {TDW_SQL_SINTEGER, 12300, 5, -2, "5/-2/1/7b", ""},
        {TDW_SQL_SINTEGER, 12345, 5, -2, "<untouched>", "22003 large"},     // a lost digit is no fraction
        {TDW_SQL_SINTEGER, 0, 3, -2, "3/-2/1/0", ""},
        {TDW_SQL_SINTEGER, 0, 2, -2, "<untouched>", "22003 large"},
        {TDW_SQL_SINTEGER, 5, 3, 3, "<untouched>", "22003 large"},          // four digits are needed
        {TDW_SQL_SINTEGER, 0, 3, 3, "3/3/1/0", ""},
        {TDW_SQL_SBIGINT, INT64_MIN, 38, 0, "38/0/0/8000000000000000", ""},
        {TDW_SQL_SBIGINT, INT64_MIN, 18, 0, "<untouched>", "22003 small"},
        {TDW_SQL_SBIGINT, INT64_MAX, 38, 19, "38/19/1/4563918244f3ffff7538dcfb76180000", ""},
        {TDW_SQL_SBIGINT, INT64_MAX, 38, 20, "<untouched>", "22003 large"},
        {TDW_SQL_UBIGINT, UINT64_MAX, 127, 19, "<untouched>", "22003 large"}, // 39 digits at any precision
        {TDW_SQL_UTINYINT, 5, -5, 0, "<untouched>", "22003 large"},           // a negative precision counts as 0
        {TDW_SQL_UTINYINT, 0, 127, 200, "127/127/1/0", ""},                   // scale 200 counts as 127
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out =
            Integer(c.source, TDW_C_NUMERIC, c.value, CTarget{.precision = c.precision, .scale = c.scale});
        const std::string label =
            SignedDecimal(c.value) + " (" + std::to_string(c.precision) + "," + std::to_string(c.scale) + ")";
        // 19 is the size of the ODBC numeric structure: one byte each for precision, scale and
        // sign, then 16 for the magnitude.
        OvrinTest::ExpectFixedCell(out, c.stored, OvrinTest::ShowNumericStruct(out.converted.buffer), c.result, 19,
                                   label);
    }
}

// The image is copied whole or not at all, low byte first.
TEST_F(IntegerToCTest, BinaryImage)
{
    const CellOutcome fits = Integer(TDW_SQL_SINTEGER, TDW_C_BINARY, -2, CTarget{.capacity = 4});
    EXPECT_EQ("FEFFFFFF", OvrinTest::Hex(fits.converted.buffer));
    EXPECT_EQ(4, fits.converted.length);
    const CellOutcome tooShort = Integer(TDW_SQL_SINTEGER, TDW_C_BINARY, -2, CTarget{.capacity = 3});
    EXPECT_EQ("<untouched>", ShowCValue(TDW_C_BINARY, tooShort.converted.buffer));
    // The length is the capacity, not the 4 bytes that would be needed; the text targets report
    // the needed length in this situation.
    EXPECT_EQ(3, tooShort.converted.length);
    EXPECT_EQ("22003 invalid", tooShort.converted.result);
    const CellOutcome empty = Integer(TDW_SQL_STINYINT, TDW_C_BINARY, 1, CTarget{.capacity = 0});
    EXPECT_EQ(0, empty.converted.length);
    EXPECT_EQ("22003 invalid", empty.converted.result);
    // Unlike text, a binary target with too little room is refused even when no buffer is given.
    EXPECT_EQ("22003 invalid", empty.nullPosts);
    const CellOutcome wide = Integer(TDW_SQL_UBIGINT, TDW_C_BINARY, 1, CTarget{.capacity = 16});
    // A larger buffer is not padded: the 8 bytes of the value are followed by the untouched fill
    // byte AB, and the length is 8.
    EXPECT_EQ("0100000000000000ABABABABABABABAB", OvrinTest::Hex(wide.converted.buffer));
    EXPECT_EQ(8, wide.converted.length);
}

// Two limits apply: the digits must fit the leading precision, and the field may not exceed
// 999999999. 1000000000 is therefore refused at precision 9 for its ten digits and at precision 10
// for the field limit. Both post 22015, and the type and sign are written in either case.
TEST_F(IntegerToCTest, Intervals)
{
    // clang-format off
    const struct
    {
        TDWType source;
        TDWType target;
        __int128 value;
        // Zero counts as one digit, so a leading precision of 0 or below refuses even the value 0.
        int leading;
        // Year and day share the first field, month and hour the second, as they overlap in the
        // ODBC structure. After a field-limit refusal a signed source leaves the low 32 bits of
        // the magnitude there: 5000000000 - 4294967296 = 705032704. The UINTEGER row leaves 0.
        std::string stored; // type/sign/fields
        std::string result;
    } cases[] = {
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_DAY, 99, 2, "3/0/99/0/0/0/0", ""},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_DAY, 100, 2, "3/0/0/0/0/0/0", "22015 large"},   // type and sign stand
        {TDW_SQL_SSMALLINT, TDW_C_INTERVAL_HOUR, -99, 2, "4/1/0/99/0/0/0", ""},
        {TDW_SQL_SSMALLINT, TDW_C_INTERVAL_HOUR, -100, 2, "4/1/0/0/0/0/0", "22015 small"},
        {TDW_SQL_UTINYINT, TDW_C_INTERVAL_MINUTE, 0, 1, "5/0/0/0/0/0/0", ""},
        {TDW_SQL_UTINYINT, TDW_C_INTERVAL_MINUTE, 0, 0, "5/0/0/0/0/0/0", "22015 large"},
        {TDW_SQL_UTINYINT, TDW_C_INTERVAL_MINUTE, 0, -1, "5/0/0/0/0/0/0", "22015 large"},
        {TDW_SQL_STINYINT, TDW_C_INTERVAL_MINUTE, -128, 3, "5/1/0/0/128/0/0", ""},
        {TDW_SQL_SSMALLINT, TDW_C_INTERVAL_YEAR, -32768, 5, "1/1/32768/0/0/0/0", ""},
        {TDW_SQL_USMALLINT, TDW_C_INTERVAL_MONTH, 65535, 5, "2/0/0/65535/0/0/0", ""},     // no carry into years
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_HOUR, 100, 3, "4/0/0/100/0/0/0", ""},
        {TDW_SQL_SBIGINT, TDW_C_INTERVAL_SECOND, 123, 3, "6/0/0/0/0/123/0", ""},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_DAY, 999999999, 9, "3/0/999999999/0/0/0/0", ""},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_DAY, 1000000000, 9, "3/0/0/0/0/0/0", "22015 large"},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_DAY, 1000000000, 10, "3/0/1000000000/0/0/0/0", "22015 large"},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_SECOND, INT32_MIN, 10, "6/1/0/0/0/2147483648/0", "22015 small"},
        {TDW_SQL_UINTEGER, TDW_C_INTERVAL_DAY, 4294967295LL, 10, "3/0/0/0/0/0/0", "22015 large"},
        {TDW_SQL_UINTEGER, TDW_C_INTERVAL_DAY, 999999999, 10, "3/0/999999999/0/0/0/0", ""},
        {TDW_SQL_UBIGINT, TDW_C_INTERVAL_YEAR, UINT64_MAX, 20, "1/0/0/0/0/0/0", "22015 large"},
        {TDW_SQL_UBIGINT, TDW_C_INTERVAL_YEAR, UINT64_MAX, 19, "1/0/0/0/0/0/0", "22015 large"},
        {TDW_SQL_SBIGINT, TDW_C_INTERVAL_DAY, -5000000000LL, 10, "3/1/705032704/0/0/0/0", "22015 large"},
        {TDW_SQL_SBIGINT, TDW_C_INTERVAL_DAY, INT64_MIN, 19, "3/1/0/0/0/0/0", "22015 large"},
        {TDW_SQL_SBIGINT, TDW_C_INTERVAL_DAY, INT64_MIN, 18, "3/1/0/0/0/0/0", "22015 small"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Integer(c.source, c.target, c.value, CTarget{.leadingPrecision = c.leading});
        const std::string label = std::to_string(c.source) + "/" + std::to_string(c.target) + " " +
                                  SignedDecimal(c.value) + " lp " + std::to_string(c.leading);
        // 28 is the size of the ODBC interval structure, and it is the expected length for refused
        // values as well.
        OvrinTest::ExpectFixedCell(out, c.stored, OvrinTest::ShowIntervalStruct(out.converted.buffer), c.result, 28,
                                   label);
    }
}

// ODBC has no conversion of an integer into a multi-field interval: 07006 for every value, 0 included.
TEST_F(IntegerToCTest, MultiFieldIntervalsRefuseEveryValue)
{
    for (TDWType source : INTEGER_SOURCES)
    {
        for (TDWType target : {TDW_C_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_YEAR_TO_MONTH, TDW_C_INTERVAL_HOUR_TO_SECOND})
        {
            for (const int value : {1, 0})
            {
                const CellOutcome out = Integer(source, target, value);
                const std::string label =
                    std::to_string(source) + "/" + std::to_string(target) + " " + std::to_string(value);
                // Nothing is written, not even the type and sign that a single-field interval
                // receives before its value is refused.
                EXPECT_EQ("<untouched>", OvrinTest::ShowIntervalStruct(out.converted.buffer)) << label;
                EXPECT_EQ(28, out.converted.length) << label;
                EXPECT_EQ("07006", out.converted.result) << label;
            }
        }
    }
    // One more multi-field target, checked with a single source.
    EXPECT_EQ("07006", Integer(TDW_SQL_UINTEGER, TDW_C_INTERVAL_MINUTE_TO_SECOND, 1).converted.result);
}
} // namespace
