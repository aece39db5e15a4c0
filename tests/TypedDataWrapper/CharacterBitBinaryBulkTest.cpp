// The bulk cells of the character rows into typed C buffers, of the BIT row and of the binary rows, where their rules
// go beyond the single-value cases (which run in bulk too): BIT segments as the driver builds them, the driver
// manager's encoding captured at build time, negative octet lengths, what a failed narrowing leaves in each slot, the
// lazy interval parser and conversions that allocate nothing per row.
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"

#include "AllocationCounter.h"
#include "BulkCellMakers.h"
#include "BulkSegmentRunner.h"
#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::BulkRow;
using OvrinTest::BulkRowOutcome;
using OvrinTest::Bytes;
using OvrinTest::CTarget;
using OvrinTest::Hex;

constexpr TDWType WIDE_ROWS[] = {TDW_SQL_WCHAR, TDW_SQL_WVARCHAR, TDW_SQL_WLONGVARCHAR};
constexpr TDWType BINARY_ROWS[] = {TDW_SQL_BINARY, TDW_SQL_VARBINARY, TDW_SQL_LONGVARBINARY};
constexpr EncodingType DRIVER_MANAGER_ENCODINGS[] = {ENC_UTF_16LE, ENC_UTF_32LE};

/// What a binding sets beyond the C type's defaults.
struct BindingOptions
{
    long octetLength = 64;
    EncodingType sourceEncoding = ENC_INVALID; // the SQL description's default when invalid
    EncodingType targetEncoding = ENC_INVALID; // the C description's default when invalid
    short precision = -1;                      // -1: the default
    short scale = -1;
    int leadingPrecision = -1;
};

class CharacterBitBinaryBulkTest : public OvrinTest::SqlToCConversionTest
{
protected:
    /// The bulk cell (in_sqlType, in_cType) built from descriptions that the options set; fails the test when the
    /// tables have no such cell.
    AutoPtr<ISqlToCBulkConverter> Make(TDWType in_sqlType, TDWType in_cType, const BindingOptions& in_options = {})
    {
        AutoPtr<SqlTypeMetadata> source = m_sqlFactory.CreateNewSqlTypeMetadata(OvrinTest::SqlTypeCode(in_sqlType));
        if (ENC_INVALID != in_options.sourceEncoding)
            source->SetEncoding(in_options.sourceEncoding);
        const short code = TypeConversionInfo::GetSqlTypeForTDWType(in_cType);
        AutoPtr<SqlCTypeMetadata> target = m_cFactory.CreateNewSqlCTypeMetadata(0 == code ? SQL_C_CHAR : code);
        target->SetTDWType(in_cType);
        target->SetOctetLength(in_options.octetLength);
        if (ENC_INVALID != in_options.targetEncoding)
            target->SetEncoding(in_options.targetEncoding);
        if (in_options.precision >= 0)
            target->SetPrecision(in_options.precision);
        if (in_options.scale >= 0)
            target->SetScale(in_options.scale);
        if (in_options.leadingPrecision >= 0)
            target->SetIntervalPrecision(in_options.leadingPrecision);
        const OvrinTest::BulkCellMakeFunc make = OvrinTest::CharacterBitBinaryBulkCell(in_sqlType, in_cType);
        EXPECT_TRUE(make) << "no cell " << in_sqlType << "/" << in_cType;
        return make ? make(*source, *target, nullptr) : AutoPtr<ISqlToCBulkConverter>();
    }
};

/// One column segment of BIT values as the driver's BIT segment builder lays it out: one byte per row at a stride of
/// 1, the lengths at a stride of 8, a NULL row's byte left unwritten. Converted into rows of in_bufferLength bytes
/// (with guard bytes after each) and length words at a stride of 8.
struct BitSegmentRun
{
    std::vector<std::string> bytes; // each row's bytes afterwards, hex
    std::vector<long> lengths;      // each row's length word
    std::vector<std::string> posts; // each row's results
};

BitSegmentRun RunBitSegment(ISqlToCBulkConverter& io_converter, const std::vector<int>& in_bits, long in_bufferLength,
                            bool in_withBuffer)
{
    const std::size_t rows = in_bits.size();
    std::vector<unsigned char> data(rows, 0xEE);
    std::vector<std::int64_t> sourceLengths(rows);
    for (std::size_t i = 0; i < rows; ++i)
    {
        sourceLengths[i] = in_bits[i] < 0 ? COLUMN_SEGMENT_NULL_LENGTH : 1;
        if (in_bits[i] >= 0)
            data[i] = static_cast<unsigned char>(in_bits[i]);
    }
    FixedRowSizeColumnSegment segment{};
    segment.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
    segment.rowCount = rows;
    segment.data = data.data();
    segment.dataStride = 1;
    segment.lengths = sourceLengths.data();
    segment.lengthStride = sizeof(std::int64_t);

    const std::size_t capacity = static_cast<std::size_t>(std::max<long>(in_bufferLength, 0));
    const std::size_t stride = capacity + OvrinTest::BULK_GUARD;
    std::vector<unsigned char> out(rows * stride, OvrinTest::BULK_FILL);
    std::vector<long> lengths(rows, -777);
    unsigned long row = 1;
    OvrinTest::RecordingBulkListener listener(row);
    EXPECT_EQ(static_cast<long>(rows),
              io_converter.Convert(segment, in_withBuffer ? out.data() : nullptr, in_bufferLength,
                                   static_cast<long>(stride), lengths.data(), sizeof(long), listener));
    BitSegmentRun run;
    for (std::size_t i = 0; i < rows; ++i)
    {
        const unsigned char* bytes = out.data() + i * stride;
        for (std::size_t g = capacity; g < stride; ++g)
            EXPECT_EQ(OvrinTest::BULK_FILL, bytes[g]) << "guard byte " << g - capacity << " of row " << i;
        run.bytes.push_back(Hex(bytes, capacity));
        run.lengths.push_back(lengths[i]);
        run.posts.push_back(listener.PostsOf(1 + i));
    }
    return run;
}

// The BIT row over segments of one byte per row (1, NULL, 0, 1): each target's value, length and result, under both
// driver-manager encodings, with a buffer and without one (the same lengths and results, nothing written). The
// buffer length given to Convert is the cursor's (the C type's size, or the bound octet length), except where a
// larger one shows that a cell leaves the preset.
TEST_F(CharacterBitBinaryBulkTest, BitRowOverItsSegments)
{
    // clang-format off
    const struct
    {
        TDWType cType;
        BindingOptions binding;
        long bufferLength;
        const char* one;  // the bytes of a row holding 1, then of a row holding 0 ("": left as they were)
        const char* zero;
        long length;      // of each non-NULL row
        const char* posts;
    } cases[] = {
        {TDW_C_CHAR, {.octetLength = 2}, 2, "3100", "3000", 1, ""},
        {TDW_C_CHAR, {.octetLength = 1}, 1, "", "", 1, "22003 invalid"},                 // never cut: no 01004
        {TDW_C_CHAR, {.octetLength = -2}, 0, "", "", 1, "22003 invalid"},                // a negative length is 0
        {TDW_C_BIT, {.octetLength = 0}, 1, "01", "00", 1, ""},                           // the length is not read
        {TDW_C_BINARY, {.octetLength = 1}, 1, "01", "00", 1, ""},
        {TDW_C_BINARY, {.octetLength = 0}, 0, "", "", 1, "22003 invalid"},
        {TDW_C_NUMERIC, {.precision = 10, .scale = 3}, 19,                               // precision 1, scale 0
         "01000101000000000000000000000000000000", "01000100000000000000000000000000000000", 19, ""},
        {TDW_C_SLONG, {.octetLength = 2}, 4, "01000000", "00000000", 4, ""},             // the C type's own size
        {TDW_C_USHORT, {}, 2, "0100", "0000", 2, ""},
        {TDW_C_DOUBLE, {}, 8, "000000000000F03F", "0000000000000000", 8, ""},
        {TDW_C_FLOAT, {}, 4, "0000803F", "00000000", 4, ""},
        {TDW_C_INTERVAL_DAY, {}, 28,
         "03000000000000000100000000000000000000000000000000000000",
         "03000000000000000000000000000000000000000000000000000000", 28, ""},
        {TDW_C_INTERVAL_DAY, {.leadingPrecision = 0}, 28,                               // one digit is too many
         "03000000000000000000000000000000000000000000000000000000",
         "03000000000000000000000000000000000000000000000000000000", 28, "22015 large"},
        {TDW_C_INTERVAL_SECOND, {.leadingPrecision = 0}, 28,
         "06000000000000000000000000000000000000000000000000000000",
         "06000000000000000000000000000000000000000000000000000000", 28, "22015 large"},
        {TDW_C_INTERVAL_DAY_TO_SECOND, {}, 40, "", "", 40, "22015 invalid"},            // the slot keeps the preset
        {TDW_C_INTERVAL_YEAR_TO_MONTH, {}, 28, "", "", 28, "22015 invalid"},
    };
    // clang-format on
    for (EncodingType driverManager : DRIVER_MANAGER_ENCODINGS)
    {
        SetDriverManagerEncoding(driverManager);
        for (const auto& c : cases)
        {
            AutoPtr<ISqlToCBulkConverter> converter = Make(TDW_SQL_BIT, c.cType, c.binding);
            ASSERT_FALSE(converter.IsNull());
            const std::string where = std::to_string(c.cType) + " in " + std::to_string(c.bufferLength);
            const std::string fill = Hex(std::vector<unsigned char>(
                static_cast<std::size_t>(std::max<long>(c.bufferLength, 0)), OvrinTest::BULK_FILL));
            const BitSegmentRun run = RunBitSegment(*converter, {1, -1, 0, 1}, c.bufferLength, true);
            const BitSegmentRun none = RunBitSegment(*converter, {1, -1, 0, 1}, c.bufferLength, false);
            for (std::size_t i : {0u, 2u, 3u})
            {
                const std::string expected = 2 == i ? c.zero : c.one;
                EXPECT_EQ(expected.empty() ? fill : expected, run.bytes[i]) << where << " row " << i;
                EXPECT_EQ(c.length, run.lengths[i]) << where << " row " << i;
                EXPECT_EQ(c.posts, run.posts[i]) << where << " row " << i;
                EXPECT_EQ(fill, none.bytes[i]) << where << " row " << i << " without a buffer";
                EXPECT_EQ(c.length, none.lengths[i]) << where << " row " << i << " without a buffer";
                EXPECT_EQ(c.posts, none.posts[i]) << where << " row " << i << " without a buffer";
            }
            EXPECT_EQ(fill, run.bytes[1]) << where << ": the NULL row";
            EXPECT_EQ(-1, run.lengths[1]) << where;
            EXPECT_EQ("", run.posts[1]) << where;
        }
    }
}

// The C WCHAR cells of the BIT and binary rows write in the driver manager's encoding as it was when the cell was
// built, not in the encoding the C description names; the character rows read their text in the column's encoding.
TEST_F(CharacterBitBinaryBulkTest, WideCellsTakeTheDriverManagersEncodingAtBuildTime)
{
    // clang-format off
    const struct
    {
        TDWType sqlType;
        std::string value;
        EncodingType built;   // the driver manager's encoding when the cell is built
        long capacity;
        const char* bytes;
        long length;
        const char* posts;
    } cases[] = {
        {TDW_SQL_BIT, "\1", ENC_UTF_16LE, 4, "31000000", 2, ""},
        {TDW_SQL_BIT, "\1", ENC_UTF_16LE, 3, "000000", 2, "22003 invalid"},             // zero-filled
        {TDW_SQL_BIT, "\1", ENC_UTF_32LE, 8, "3100000000000000", 4, ""},
        {TDW_SQL_BIT, "\1", ENC_UTF_32LE, 7, "00000000000000", 4, "22003 invalid"},
        {TDW_SQL_BIT, "\1", ENC_UTF_16BE, 4, "00310000", 2, ""},
        {TDW_SQL_BINARY, "\xAB", ENC_UTF_16LE, 6, "410042000000", 4, ""},
        {TDW_SQL_BINARY, "\xAB", ENC_UTF_16LE, 5, "41000000AB", 4, "01004"},           // the first digit alone
        {TDW_SQL_BINARY, "\xAB", ENC_UTF_16LE, 3, "0000AB", 4, "01004"},               // only the terminator fits
        {TDW_SQL_BINARY, "\xAB", ENC_UTF_16LE, 1, "00", 4, "01004"},
        {TDW_SQL_BINARY, "\xAB", ENC_UTF_16BE, 6, "004100420000", 4, ""},
        {TDW_SQL_BINARY, "\x01\x02", ENC_UTF_32LE, 20, "3000000031000000300000003200000000000000", 16, ""},
        {TDW_SQL_BINARY, "\x01\x02", ENC_UTF_32LE, 19,                                  // three digits: 4 units less one
         "30000000310000003000000000000000ABABAB", 16, "01004"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        for (EncodingType named : {ENC_UTF_16LE, ENC_UTF_32LE, ENC_UTF_8})
        {
            const std::vector<TDWType> rows =
                TDW_SQL_BIT == c.sqlType ? std::vector<TDWType>{TDW_SQL_BIT}
                                         : std::vector<TDWType>(std::begin(BINARY_ROWS), std::end(BINARY_ROWS));
            for (TDWType sqlType : rows)
            {
                SetDriverManagerEncoding(c.built);
                AutoPtr<ISqlToCBulkConverter> converter =
                    Make(sqlType, TDW_C_WCHAR, {.octetLength = c.capacity, .targetEncoding = named});
                // A later change of the process's encoding does not reach a converter already built.
                SetDriverManagerEncoding(ENC_UTF_16LE == c.built ? ENC_UTF_32LE : ENC_UTF_16LE);
                const BulkRowOutcome outcome = OvrinTest::RunBulkValue(*converter, c.value, c.capacity);
                const std::string where = std::to_string(sqlType) + " built under " + std::to_string(c.built) +
                                          ", C description in " + std::to_string(named);
                EXPECT_EQ(c.bytes, Hex(outcome.bytes)) << where;
                EXPECT_EQ(c.length, outcome.length) << where;
                EXPECT_EQ(c.posts, outcome.posts) << where;
            }
        }
    }
}

// An octet length below zero (the application's SQL_DESC_OCTET_LENGTH) counts as 0 for the binary cells and the BIT
// row's text cells: nothing is written outside the buffer the application gave, the value is reported too long (or
// out of range for BIT), and the length is the whole value's.
TEST_F(CharacterBitBinaryBulkTest, NegativeOctetLengthsWriteNothing)
{
    const std::string bytes = Bytes("00AB1F2021");
    // clang-format off
    const struct
    {
        TDWType sqlType;
        TDWType cType;
        std::string value;
        long length; // 0: per code unit of the driver manager's encoding, below
        const char* posts;
    } cases[] = {
        {TDW_SQL_BINARY, TDW_C_CHAR, bytes, 10, "01004"},
        {TDW_SQL_BINARY, TDW_C_WCHAR, bytes, 0, "01004"},
        {TDW_SQL_BINARY, TDW_C_BINARY, bytes, 5, "01004"},
        {TDW_SQL_BIT, TDW_C_CHAR, "\1", 1, "22003 invalid"},
        {TDW_SQL_BIT, TDW_C_WCHAR, "\1", 0, "22003 invalid"},
        {TDW_SQL_BIT, TDW_C_BINARY, "\1", 1, "22003 invalid"},
        {TDW_SQL_VARCHAR, TDW_C_BINARY, "abc", 3, "01004"},
        {TDW_SQL_WVARCHAR, TDW_C_BINARY, Bytes("610062"), 3, "01004"},
    };
    // clang-format on
    for (EncodingType driverManager : DRIVER_MANAGER_ENCODINGS)
    {
        SetDriverManagerEncoding(driverManager);
        const long unit = CharacterCodeUnitWidth(driverManager);
        for (const auto& c : cases)
        {
            for (long octetLength : {-1L, -5L, -64L, LONG_MIN})
            {
                const std::vector<TDWType> rows =
                    IsBinarySqlType(c.sqlType) ? std::vector<TDWType>(std::begin(BINARY_ROWS), std::end(BINARY_ROWS))
                                               : std::vector<TDWType>{c.sqlType};
                for (TDWType sqlType : rows)
                {
                    AutoPtr<ISqlToCBulkConverter> converter = Make(sqlType, c.cType, {.octetLength = octetLength});
                    // RunBulkValue gives no row a byte of its own and fails on any guard byte written.
                    const BulkRowOutcome outcome = OvrinTest::RunBulkValue(*converter, c.value, octetLength);
                    const long length = 0 != c.length ? c.length : TDW_SQL_BIT == c.sqlType ? unit : 2 * 5 * unit;
                    const std::string where =
                        std::to_string(sqlType) + "/" + std::to_string(c.cType) + " in " + std::to_string(octetLength);
                    EXPECT_EQ(length, outcome.length) << where;
                    EXPECT_EQ(c.posts, outcome.posts) << where;
                }
            }
        }
    }
}
} // namespace

namespace
{
// Wide text is narrowed to one byte per code unit before any parsing: a unit above 255 fails the narrowing (22018),
// a Latin-1 unit passes as its byte and fails the parse, an odd trailing byte is dropped. What the slot holds after a
// failure depends on the functor: BIT, NUMERIC, DATE, TIME and TIMESTAMP set their size first; the integers, GUID and
// the intervals keep the preset; FLOAT and DOUBLE never write it. Converted with a buffer length of 100 (above every
// C type's size) on every wide row, in both layouts, with and without a buffer.
TEST_F(CharacterBitBinaryBulkTest, NarrowingAndTheSlotAfterAFailure)
{
    constexpr long PRESET = 100;
    const std::string untouched = Hex(std::vector<unsigned char>(PRESET, OvrinTest::BULK_FILL));
    // clang-format off
    const struct
    {
        EncodingType encoding;
        std::string value;
        TDWType cType;
        const char* posts;
        long slot;
        const char* bytes; // the first bytes written, hex ("" : none)
    } cases[] = {
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_BIT, "22018", 1, ""},                // U+0100
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_NUMERIC, "22018", 19, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_TYPE_DATE, "22018", 6, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_TYPE_TIME, "22018", 6, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_TYPE_TIMESTAMP, "22018", 16, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_SLONG, "22018", PRESET, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_UBIGINT, "22018", PRESET, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_GUID, "22018", PRESET, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_FLOAT, "22018", PRESET, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_DOUBLE, "22018", PRESET, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_INTERVAL_DAY, "22018", PRESET, ""},
        {ENC_UTF_16LE, Bytes("0001"), TDW_C_INTERVAL_DAY_TO_SECOND, "22018", PRESET, ""},
        {ENC_UTF_16LE, Bytes("31000001"), TDW_C_SLONG, "22018", PRESET, ""},      // "1" and U+0100
        {ENC_UTF_16BE, Bytes("0100"), TDW_C_BIT, "22018", 1, ""},                 // U+0100, big-endian
        {ENC_UTF_16BE, Bytes("0100"), TDW_C_INTERVAL_HOUR, "22018", PRESET, ""},
        {ENC_UTF_32LE, Bytes("00010000"), TDW_C_SLONG, "22018", PRESET, ""},
        {ENC_UTF_32BE, Bytes("00000100"), TDW_C_TYPE_TIMESTAMP, "22018", 16, ""},
        {ENC_UTF_32LE, Bytes("31000000FF000000"), TDW_C_SLONG, "22018", 4, ""},  // U+00FF narrows, then fails
        {ENC_UTF_16LE, Bytes("E900"), TDW_C_SLONG, "22018", 4, ""},              // U+00E9 is the byte E9
        {ENC_UTF_16LE, Bytes("E900"), TDW_C_DOUBLE, "22018", PRESET, ""},
        {ENC_UTF_16LE, Bytes("E900"), TDW_C_GUID, "22003 invalid", 16, ""},
        {ENC_UTF_16LE, Bytes("E900"), TDW_C_INTERVAL_DAY, "22018", 28,           // zeroed, then its type
         "03000000000000000000000000000000000000000000000000000000"},
        {ENC_UTF_16LE, Bytes("3100320033"), TDW_C_SLONG, "", 4, "0C000000"},     // "12" and an odd byte
        {ENC_UTF_16BE, Bytes("0031003200"), TDW_C_SLONG, "", 4, "0C000000"},
        {ENC_UTF_32LE, Bytes("3100000032000000330000"), TDW_C_SSHORT, "", 2, "0C00"}, // a partial unit
        {ENC_UTF_32BE, Bytes("0000003100000032"), TDW_C_UTINYINT, "", 1, "0C"},
        {ENC_UTF_16BE, Bytes("0031"), TDW_C_BIT, "", 1, "01"},
        {ENC_UTF_16LE, Bytes("33002000300034003A00300035003A00300036002E003500"),    // "3 04:05:06.5"
         TDW_C_INTERVAL_DAY_TO_SECOND, "", 28, "0A000000000000000300000004000000050000000600000020A10700"},
        {ENC_UTF_8, "\xC3\xA9", TDW_C_SLONG, "22018", 4, ""},                     // one-byte units are not checked
    };
    // clang-format on
    for (TDWType sqlType : WIDE_ROWS)
    {
        for (const auto& c : cases)
        {
            const std::string where =
                std::to_string(sqlType) + " " + Hex(c.value.data(), c.value.size()) + " to " + std::to_string(c.cType);
            AutoPtr<ISqlToCBulkConverter> converter =
                Make(sqlType, c.cType, {.octetLength = PRESET, .sourceEncoding = c.encoding});
            const BulkRowOutcome outcome = OvrinTest::RunBulkValue(*converter, c.value, PRESET);
            const std::string written = Hex(outcome.bytes);
            // A failure with no bytes given leaves the target as it was.
            const std::string expected = *c.bytes ? c.bytes : std::string(c.posts).empty() ? "" : untouched;
            EXPECT_EQ(expected, written.substr(0, expected.size())) << where;
            EXPECT_EQ(c.slot, outcome.length) << where;
            EXPECT_EQ(c.posts, outcome.posts) << where;
            const BulkRowOutcome none = OvrinTest::RunBulkValue(*converter, c.value, PRESET, false);
            EXPECT_EQ(c.slot, none.length) << where << " without a buffer";
            EXPECT_EQ(c.posts, none.posts) << where << " without a buffer";
        }
    }
    // Narrow text is read in place: row 41 zeroes an interval and sets its size before it parses.
    AutoPtr<ISqlToCBulkConverter> narrow = Make(TDW_SQL_LONGVARCHAR, TDW_C_INTERVAL_DAY, {.octetLength = PRESET});
    const BulkRowOutcome outcome = OvrinTest::RunBulkValue(*narrow, "x", PRESET);
    EXPECT_EQ("03000000000000000000000000000000000000000000000000000000", Hex(outcome.bytes).substr(0, 56));
    EXPECT_EQ(28, outcome.length);
    EXPECT_EQ("22018", outcome.posts);
}
} // namespace

namespace
{
/// A data-length segment of the texts, every value repeated in_times, converted into in_target (rows of in_capacity
/// bytes) by a listener that records nothing; everything is allocated before the conversion.
class PreparedSegment
{
public:
    PreparedSegment(const std::vector<std::string>& in_values, std::size_t in_times, long in_capacity)
        : m_capacity(in_capacity)
    {
        for (std::size_t i = 0; i < in_times; ++i)
            m_values.insert(m_values.end(), in_values.begin(), in_values.end());
        for (const std::string& value : m_values)
            m_columns.push_back({value.data(), static_cast<std::int64_t>(value.size())});
        m_target.assign(m_columns.size() * static_cast<std::size_t>(in_capacity), 0);
        m_lengths.assign(m_columns.size(), 0);
    }

    /// The allocations made by one conversion.
    std::size_t Convert(ISqlToCBulkConverter& io_converter)
    {
        const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(m_columns.data(), m_columns.size());
        unsigned long row = 1;
        SilentListener listener(row);
        const OvrinTest::AllocationCount count;
        io_converter.Convert(segment, m_target.data(), m_capacity, m_capacity, m_lengths.data(), sizeof(long),
                             listener);
        return count.Allocations();
    }

private:
    struct SilentListener : IBulkConversionListener
    {
        explicit SilentListener(unsigned long& in_row) : row(&in_row) {}
        void Post(const ConversionResult&) override {}
        unsigned long& GetRowNumberSource() const override { return *row; }
        void RegisterRowNumberSource(unsigned long& in_row) override { row = &in_row; }
        void Reset() override {}
        unsigned long* row;
    };

    long m_capacity;
    std::vector<std::string> m_values;
    std::vector<DataLengthColumn> m_columns;
    std::vector<unsigned char> m_target;
    std::vector<long> m_lengths;
};

std::string Utf16LeOf(const std::string& in_ascii)
{
    std::string bytes;
    for (char c : in_ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

// An interval cell makes its literal parser on the first text with a quote, never for other texts or NULLs, keeps it
// for every later row and segment, and frees it with the converter (the sanitizer build checks for leaks). Two
// converters of one binding do not share it.
TEST_F(CharacterBitBinaryBulkTest, IntervalParserIsMadeOncePerConverterWhenFirstNeeded)
{
    for (TDWType sqlType : {TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR, TDW_SQL_WVARCHAR})
    {
        const bool wide = !IsNarrowCharacterSqlType(sqlType);
        const auto text = [wide](const std::string& in_ascii) { return wide ? Utf16LeOf(in_ascii) : in_ascii; };
        const BindingOptions binding{.sourceEncoding = wide ? ENC_UTF_16LE : ENC_UTF_8};
        PreparedSegment bare({text("3 04:05:06.5"), text("-1 00:00:01"), text("x")}, 20, 28);
        PreparedSegment literal({text("INTERVAL '3 04:05:06' DAY TO SECOND"), text("1 02:03:04")}, 10, 28);
        // The shared results that the bad texts post are made once per process, before the counts.
        AutoPtr<ISqlToCBulkConverter> warm = Make(sqlType, TDW_C_INTERVAL_DAY_TO_SECOND, binding);
        bare.Convert(*warm);
        literal.Convert(*warm);
        for (int converterNumber = 0; converterNumber < 2; ++converterNumber)
        {
            AutoPtr<ISqlToCBulkConverter> converter = Make(sqlType, TDW_C_INTERVAL_DAY_TO_SECOND, binding);
            EXPECT_EQ(0u, bare.Convert(*converter)) << sqlType << ": no quote, no parser";
            EXPECT_LT(0u, literal.Convert(*converter)) << sqlType << ": the first quote makes the parser";
            EXPECT_EQ(0u, literal.Convert(*converter)) << sqlType << ": and it is kept";
            EXPECT_EQ(0u, bare.Convert(*converter)) << sqlType;
        }
    }
}

// Converting a segment allocates nothing per row in any family (counted on a second segment, after the process made
// the shared results that bad values post): narrow text read in place, wide text narrowed on the stack, BIT bytes and
// binary values.
TEST_F(CharacterBitBinaryBulkTest, SegmentsAllocateNothing)
{
    const std::vector<std::string> texts = {
        "42",           " -7.5 ", "2024-02-29 23:59:59.123", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11",
        "3 04:05:06.5", "abc",    std::string(200, '9')};
    std::vector<std::string> wideTexts;
    for (const std::string& value : texts)
        wideTexts.push_back(Utf16LeOf(value));
    const struct
    {
        TDWType sqlType;
        const std::vector<std::string>* values;
        TDWType cType;
        long capacity;
    } cases[] = {
        {TDW_SQL_WVARCHAR, &texts, TDW_C_SLONG, 4},
        {TDW_SQL_WVARCHAR, &texts, TDW_C_DOUBLE, 8},
        {TDW_SQL_WVARCHAR, &texts, TDW_C_NUMERIC, 19},
        {TDW_SQL_WVARCHAR, &texts, TDW_C_TYPE_TIMESTAMP, 16},
        {TDW_SQL_WVARCHAR, &texts, TDW_C_GUID, 16},
        {TDW_SQL_WVARCHAR, &texts, TDW_C_INTERVAL_DAY_TO_SECOND, 28},
        {TDW_SQL_VARCHAR, &texts, TDW_C_BIT, 1},
        {TDW_SQL_WLONGVARCHAR, &wideTexts, TDW_C_SLONG, 4},
        {TDW_SQL_WLONGVARCHAR, &wideTexts, TDW_C_DOUBLE, 8},
        {TDW_SQL_WLONGVARCHAR, &wideTexts, TDW_C_NUMERIC, 19},
        {TDW_SQL_WLONGVARCHAR, &wideTexts, TDW_C_TYPE_TIMESTAMP, 16},
        {TDW_SQL_WLONGVARCHAR, &wideTexts, TDW_C_GUID, 16},
        {TDW_SQL_WLONGVARCHAR, &wideTexts, TDW_C_INTERVAL_DAY_TO_SECOND, 28},
        {TDW_SQL_WCHAR, &wideTexts, TDW_C_BINARY, 16},
    };
    for (const auto& c : cases)
    {
        const bool utf16 = c.values == &wideTexts;
        AutoPtr<ISqlToCBulkConverter> converter =
            Make(c.sqlType, c.cType, {.octetLength = c.capacity, .sourceEncoding = utf16 ? ENC_UTF_16LE : ENC_UTF_8});
        PreparedSegment segment(*c.values, 10, c.capacity);
        segment.Convert(*converter); // the shared results posted are made once per process
        EXPECT_EQ(0u, segment.Convert(*converter)) << c.sqlType << " to " << c.cType;
    }
    const std::vector<std::string> bits = {std::string(1, '\0'), "\1"};
    const std::vector<std::string> binary = {Bytes("00AB1F"), std::string(100, 'x'), ""};
    for (EncodingType driverManager : DRIVER_MANAGER_ENCODINGS)
    {
        SetDriverManagerEncoding(driverManager);
        for (TDWType cType : {TDW_C_BIT, TDW_C_CHAR, TDW_C_WCHAR, TDW_C_SLONG, TDW_C_NUMERIC, TDW_C_INTERVAL_SECOND})
        {
            AutoPtr<ISqlToCBulkConverter> converter = Make(TDW_SQL_BIT, cType, {.octetLength = 32});
            PreparedSegment segment(bits, 50, 32);
            segment.Convert(*converter);
            EXPECT_EQ(0u, segment.Convert(*converter)) << "BIT to " << cType;
        }
        for (TDWType cType : {TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY})
        {
            AutoPtr<ISqlToCBulkConverter> converter = Make(TDW_SQL_VARBINARY, cType, {.octetLength = 1024});
            PreparedSegment segment(binary, 50, 1024);
            segment.Convert(*converter);
            EXPECT_EQ(0u, segment.Convert(*converter)) << "VARBINARY to " << cType;
        }
    }
}
} // namespace
