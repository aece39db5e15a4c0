// Numeric result values to C types against the reference vectors of gen_number_to_c_vectors.py (models in Python's
// integers and fractions): exact values, integers of every width and REAL and DOUBLE values (around the bounds of
// the C types ulp by ulp) to every C integer, FLOAT, DOUBLE, BIT, the NUMERIC structure of random precisions and
// scales, text of random capacities (and flags), and single-field intervals; each cell runs through the converter
// that the library's own table builds for it. The text of floating values is compared with a model of the fixed
// notation and of
// "%.*g"; the test runs again under a German locale, whose decimal comma must not reach the text.
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "SqlToCCellRunner.h"
#include "SqlToCConversionTest.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace Ovrin::Support;

using OvrinTest::ApproximateBits;
using OvrinTest::DecimalDigits;
using OvrinTest::HexDigits;
using OvrinTest::IntegerValue;
using OvrinTest::PowerOfTen;

constexpr std::uint64_t NUMBER_TO_C_SEED = 0x0DDBA11C0FFEE016ull;
constexpr std::size_t EXACT_COUNT = 100000;
constexpr std::size_t INTEGER_COUNT = 100000;
constexpr std::size_t APPROXIMATE_COUNT = 100000;

/// The bytes of a SQL value.
struct SourceValue
{
    const void* data;
    long length;
};

template <typename V> SourceValue BytesOf(const V& in_value)
{
    return {&in_value, static_cast<long>(sizeof in_value)};
}

/// The runners of the cells of one source, made when first asked for: one per C type, and one per C type and
/// configuration (precision, scale, capacity, flags) for the cells whose converters capture one, so that no
/// converter is built again per value.
class SourceCells
{
public:
    explicit SourceCells(TDWType in_source) : m_source(in_source) {}

    OvrinTest::SqlToCCellRunner& Of(TDWType in_target)
    {
        std::unique_ptr<OvrinTest::SqlToCCellRunner>& runner = m_runners[static_cast<std::size_t>(in_target)];
        if (!runner)
            runner = std::make_unique<OvrinTest::SqlToCCellRunner>(m_source, in_target);
        return *runner;
    }

    /// The runner of the C type under the configuration in_key, which in_configure (called once, on a new runner)
    /// sets in the C description before it builds the converter.
    template <typename Configure>
    OvrinTest::SqlToCCellRunner& Of(TDWType in_target, std::int64_t in_key, Configure&& in_configure)
    {
        std::unique_ptr<OvrinTest::SqlToCCellRunner>& runner = m_configured[{in_target, in_key}];
        if (!runner)
        {
            runner = std::make_unique<OvrinTest::SqlToCCellRunner>(m_source, in_target);
            in_configure(*runner);
        }
        return *runner;
    }

private:
    TDWType m_source;
    std::unique_ptr<OvrinTest::SqlToCCellRunner> m_runners[TDW_TYPE_COUNT];
    std::map<std::pair<TDWType, std::int64_t>, std::unique_ptr<OvrinTest::SqlToCCellRunner>> m_configured;
};

/// A configuration key of two small numbers (precisions, scales, capacities, flags).
constexpr std::int64_t ConfigurationKey(long long in_first, long long in_second)
{
    return (in_first + 1000) * 100000 + (in_second + 1000);
}

/// A cell's SQL_NUMERIC_STRUCT as "precision/scale/sign/val" (val in hex), or "none" when it wrote nothing.
std::string NumericText(OvrinTest::SqlToCCellRunner& io_cell, SourceValue in_value)
{
    SQL_NUMERIC_STRUCT stored;
    std::memset(&stored, 0xAB, sizeof stored);
    long length = -1;
    const std::string posts = OvrinTest::ResultLetters(io_cell.Run(in_value.data, in_value.length, &stored, length));
    EXPECT_EQ(19, length);
    if (0xAB == stored.precision && 0xAB == stored.sign)
        return "none:" + posts;
    unsigned __int128 magnitude = 0;
    for (int i = 15; i >= 0; --i)
        magnitude = magnitude << 8 | stored.val[i];
    return std::to_string(stored.precision) + "/" + std::to_string(stored.scale) + "/" + std::to_string(stored.sign) +
           "/" + HexDigits(magnitude) + ":" + posts;
}

/// A cell's SQL_INTERVAL_STRUCT as "type/sign/f0/f1/f2/f3/fraction".
std::string IntervalText(OvrinTest::SqlToCCellRunner& io_cell, SourceValue in_value)
{
    SQL_INTERVAL_STRUCT stored;
    std::memset(&stored, 0xAB, sizeof stored);
    long length = -1;
    const std::string posts = OvrinTest::ResultLetters(io_cell.Run(in_value.data, in_value.length, &stored, length));
    EXPECT_EQ(28, length);
    const SQL_INTERVAL_STRUCT untouched = []
    {
        SQL_INTERVAL_STRUCT fill;
        std::memset(&fill, 0xAB, sizeof fill);
        return fill;
    }();
    if (0 == std::memcmp(&stored, &untouched, sizeof stored))
        return "none:" + posts;
    std::uint32_t fields[5];
    std::memcpy(fields, &stored.intval, sizeof fields);
    std::string shown = std::to_string(stored.interval_type) + "/" + std::to_string(stored.interval_sign);
    for (std::uint32_t field : fields)
        shown += "/" + std::to_string(field);
    return shown + ":" + posts;
}

/// The script's exact_text, call for call.
std::string ExactText(OvrinTest::Rng& io_rng)
{
    static const char* const SIGNS[] = {"", "-", "", "+"};
    const std::string sign = SIGNS[io_rng.Below(4)];
    const std::uint64_t kind = io_rng.Below(10);
    if (kind < 3)
    {
        static const int POWERS[] = {7, 8, 15, 16, 31, 32, 63, 64};
        const int power = POWERS[io_rng.Below(8)];
        const unsigned __int128 whole = (static_cast<unsigned __int128>(1) << power) + io_rng.Below(5) - 2;
        const std::string fraction = io_rng.Digits(io_rng.Below(4));
        return sign + DecimalDigits(whole) + (fraction.empty() ? "" : "." + fraction);
    }
    if (kind < 5)
    {
        const std::uint64_t limit = PowerOfTen(1 + io_rng.Below(6));
        const std::uint64_t whole = io_rng.Below(limit);
        const std::string fraction = io_rng.Digits(io_rng.Below(10));
        return sign + std::to_string(whole) + (fraction.empty() ? "" : "." + fraction);
    }
    if (kind < 7)
    {
        const std::uint64_t total = 1 + io_rng.Below(40);
        const std::uint64_t scale = io_rng.Below(total + 1);
        std::string digits(1, io_rng.NonZeroDigit());
        digits += io_rng.Digits(total - 1);
        return scale ? sign + digits.substr(0, total - scale) + "." + digits.substr(total - scale) : sign + digits;
    }
    if (kind < 9)
    {
        const std::uint64_t limit = PowerOfTen(1 + io_rng.Below(12));
        const std::string mantissa = std::to_string(1 + io_rng.Below(limit));
        return sign + mantissa + "e" + std::to_string(static_cast<long long>(io_rng.Below(31)) - 20);
    }
    static const char* const SPECIAL[] = {"0", "0.00", "0e5", "0.5", "0.05", "1.000", "1.5", "2"};
    return sign + SPECIAL[io_rng.Below(8)];
}

/// Room for the largest fixed-size cell here (C DOUBLE, C SBIGINT, C UBIGINT: 8 bytes) and a guard byte after it.
constexpr std::size_t LARGEST_FIXED_TARGET = 16;

/// Runs a cell into a buffer of in_size bytes twice, prefilled with zeros and with ones: the bytes it stored, or
/// nothing (out_stored false) when it stored nothing, and its posts.
std::string StoredBytes(OvrinTest::SqlToCCellRunner& io_cell, SourceValue in_value, std::size_t in_size,
                        unsigned char (&out_bytes)[LARGEST_FIXED_TARGET], bool& out_stored, long& out_length)
{
    std::string posts;
    bool untouched = true;
    for (const unsigned char fill : {0x00, 0xFF})
    {
        std::memset(out_bytes, fill, sizeof out_bytes);
        posts = OvrinTest::ResultLetters(io_cell.Run(in_value.data, in_value.length, out_bytes, out_length));
        for (std::size_t at = 0; at < in_size; ++at)
            untouched = untouched && fill == out_bytes[at];
        EXPECT_EQ(fill, out_bytes[in_size]) << "nothing past the buffer";
    }
    out_stored = !untouched;
    return posts;
}

/// A floating value's bits as the script shows them: "nan" for any NaN.
template <typename F> std::string ShownBits(F in_value)
{
    if (in_value != in_value)
        return "nan";
    typedef std::conditional_t<4 == sizeof(F), std::uint32_t, std::uint64_t> Bits;
    Bits bits;
    std::memcpy(&bits, &in_value, sizeof bits);
    return HexDigits(bits, 2 * sizeof(Bits));
}

/// A C integer target (C BIT included): its size and whether it is signed.
struct IntegerTarget
{
    TDWType type;
    std::size_t size;
    bool isSigned;
};

/// The eight integer widths, signed and unsigned from 8 to 64 bits, as the script lists them.
constexpr IntegerTarget INTEGER_WIDTHS[] = {
    {TDW_C_STINYINT, 1, true}, {TDW_C_UTINYINT, 1, false}, {TDW_C_SSHORT, 2, true},  {TDW_C_USHORT, 2, false},
    {TDW_C_SLONG, 4, true},    {TDW_C_ULONG, 4, false},    {TDW_C_SBIGINT, 8, true}, {TDW_C_UBIGINT, 8, false}};
constexpr IntegerTarget C_TINYINT{TDW_C_TINYINT, 1, true};
constexpr IntegerTarget C_BIT{TDW_C_BIT, 1, false};

/// The text of a C integer cell for a value: the stored value or "none", and the posts.
std::string IntegerCellText(SourceCells& io_cells, const IntegerTarget& in_target, SourceValue in_value)
{
    unsigned char bytes[LARGEST_FIXED_TARGET];
    bool stored = false;
    long length = 0;
    const std::string posts = StoredBytes(io_cells.Of(in_target.type), in_value, in_target.size, bytes, stored, length);
    EXPECT_EQ(static_cast<long>(in_target.size), length);
    if (!stored)
        return "none:" + posts;
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes, in_target.size);
    if (!in_target.isSigned)
        return std::to_string(bits) + ":" + posts;
    const unsigned shift = static_cast<unsigned>(64 - 8 * in_target.size);
    return std::to_string(static_cast<std::int64_t>(bits << shift) >> shift) + ":" + posts;
}

std::string IntegerWidthsText(SourceCells& io_cells, SourceValue in_value)
{
    std::string text;
    for (const IntegerTarget& target : INTEGER_WIDTHS)
        text += (text.empty() ? "" : " ") + IntegerCellText(io_cells, target, in_value);
    return text;
}

/// The text of the C FLOAT or DOUBLE cell for a value: the stored bits and the posts.
std::string FloatingCellText(SourceCells& io_cells, TDWType in_target, SourceValue in_value)
{
    unsigned char bytes[LARGEST_FIXED_TARGET];
    bool written = false;
    long length = 0;
    if (TDW_C_FLOAT == in_target)
    {
        const std::string posts = StoredBytes(io_cells.Of(in_target), in_value, sizeof(float), bytes, written, length);
        float stored;
        std::memcpy(&stored, bytes, sizeof stored);
        return ShownBits(stored) + ":" + posts;
    }
    const std::string posts = StoredBytes(io_cells.Of(in_target), in_value, sizeof(double), bytes, written, length);
    double stored;
    std::memcpy(&stored, bytes, sizeof stored);
    return ShownBits(stored) + ":" + posts;
}

/// The six single-field interval cells of a source; the precisions are set per value, as a builder would capture
/// them from the C description.
class IntervalCells
{
public:
    explicit IntervalCells(SourceCells& io_cells) : m_cells(io_cells) {}

    /// The script's kind index: DAY, HOUR, MINUTE, MONTH, SECOND, YEAR.
    std::string Text(std::uint64_t in_kind, std::int32_t in_leading, std::int16_t in_fraction, SourceValue in_value)
    {
        static const TDWType KINDS[] = {TDW_C_INTERVAL_DAY,   TDW_C_INTERVAL_HOUR,   TDW_C_INTERVAL_MINUTE,
                                        TDW_C_INTERVAL_MONTH, TDW_C_INTERVAL_SECOND, TDW_C_INTERVAL_YEAR};
        return IntervalText(m_cells.Of(KINDS[in_kind], ConfigurationKey(in_leading, in_fraction),
                                       [&](OvrinTest::SqlToCCellRunner& io_cell)
                                       {
                                           io_cell.Target().SetIntervalPrecision(in_leading);
                                           io_cell.Target().SetPrecision(in_fraction);
                                           io_cell.Build();
                                       }),
                            in_value);
    }

    static std::string KindName(std::uint64_t in_kind)
    {
        static const char* const KINDS[] = {"DAY", "HOUR", "MINUTE", "MONTH", "SECOND", "YEAR"};
        return KINDS[in_kind];
    }

private:
    SourceCells& m_cells;
};

/// The NUMERIC structure's precision as the script draws it: 1 to 38, 38, or -3 to 41.
long long DrawPrecision(OvrinTest::Rng& io_rng)
{
    const std::uint64_t choice38 = 1 + io_rng.Below(38);
    const long long choiceAny = static_cast<long long>(io_rng.Below(45)) - 3;
    const std::uint64_t which = io_rng.Below(3);
    return 0 == which ? static_cast<long long>(choice38) : 1 == which ? 38 : choiceAny;
}

/// The NUMERIC cell with the precision and scale, as "N p s struct".
std::string NumericCellText(SourceCells& io_cells, long long in_precision, long long in_scale, SourceValue in_value)
{
    OvrinTest::SqlToCCellRunner& cell =
        io_cells.Of(TDW_C_NUMERIC, ConfigurationKey(in_precision, in_scale),
                    [&](OvrinTest::SqlToCCellRunner& io_cell)
                    {
                        io_cell.Target().SetPrecision(static_cast<std::int16_t>(in_precision));
                        io_cell.Target().SetScale(static_cast<std::int16_t>(in_scale));
                        io_cell.Build();
                    });
    return "N " + std::to_string(in_precision) + " " + std::to_string(in_scale) + " " + NumericText(cell, in_value);
}

/// The exact lines: the value's text, then its cells.
class ExactCells
{
public:
    std::string Line(OvrinTest::Rng& io_rng)
    {
        const std::string text = ExactText(io_rng);
        const TDWExactNumericType value(text.data(), text.size(), true);
        const SourceValue bytes = BytesOf(value);
        std::string line = "E " + text + " | " + IntegerWidthsText(m_cells, bytes) + " | " +
                           FloatingCellText(m_cells, TDW_C_FLOAT, bytes) + " " +
                           FloatingCellText(m_cells, TDW_C_DOUBLE, bytes) + " " +
                           IntegerCellText(m_cells, C_BIT, bytes);
        const long long precision = DrawPrecision(io_rng);
        const long long scale = static_cast<long long>(io_rng.Below(45)) - 5;
        const long capacity = static_cast<long>(1 + io_rng.Below(45));
        const std::uint64_t flags = io_rng.Below(4);
        const std::uint64_t kind = io_rng.Below(6);
        const long long leading = static_cast<long long>(io_rng.Below(14)) - 2;
        const long long fraction = static_cast<long long>(io_rng.Below(14)) - 2;

        line += " | " + NumericCellText(m_cells, precision, scale, bytes);
        OvrinTest::NumericTextOptions options(0 != (flags & 1), 0 != (flags & 2));
        line += " | C " + std::to_string(capacity) + " " + (options.keepLeadingZero ? "k" : "-") +
                (options.truncateZero ? "t" : "-") + " " + Char(bytes, capacity, options);
        return line + " | I " + IntervalCells::KindName(kind) + " " + std::to_string(leading) + " " +
               std::to_string(fraction) + " " +
               m_intervals.Text(kind, static_cast<std::int32_t>(leading), static_cast<std::int16_t>(fraction), bytes);
    }

private:
    std::string Char(SourceValue in_value, long in_capacity, OvrinTest::NumericTextOptions& io_options)
    {
        // The builder copies the two options, so the options object need not outlive the converter.
        const long long flags = (io_options.keepLeadingZero ? 1 : 0) + (io_options.truncateZero ? 2 : 0);
        OvrinTest::SqlToCCellRunner& cell = m_cells.Of(TDW_C_CHAR, ConfigurationKey(in_capacity, flags),
                                                       [&](OvrinTest::SqlToCCellRunner& io_cell)
                                                       {
                                                           io_cell.Target().SetOctetLength(in_capacity);
                                                           io_cell.Build(&io_options);
                                                       });
        std::vector<char> buffer(static_cast<std::size_t>(in_capacity), '\xAB');
        long length = 0;
        const std::string posts =
            OvrinTest::ResultLetters(cell.Run(in_value.data, in_value.length, buffer.data(), length));
        if ('\xAB' == buffer[0])
            return "none:" + posts;
        const std::string text(buffer.data());
        EXPECT_EQ(static_cast<long>(text.size()), length) << text;
        return text + ":" + posts;
    }

    SourceCells m_cells{TDW_SQL_DECIMAL};
    IntervalCells m_intervals{m_cells};
};

/// The integer lines of one source: the value, then its cells.
class IntegerCells
{
public:
    IntegerCells(TDWType in_source, int in_bits, bool in_signed)
        : m_cells(in_source), m_bits(in_bits), m_signed(in_signed)
    {
    }

    std::string Line(OvrinTest::Rng& io_rng)
    {
        const __int128 drawn = IntegerValue(io_rng, m_bits, m_signed);
        // The value of the source's width: the low bytes of the drawn value (little-endian).
        const SourceValue value{&drawn, static_cast<long>(m_bits / 8)};
        std::string line = DecimalDigits(drawn) + " | " + IntegerWidthsText(m_cells, value) + " " +
                           IntegerCellText(m_cells, C_TINYINT, value) + " " + IntegerCellText(m_cells, C_BIT, value) +
                           " | " + FloatingCellText(m_cells, TDW_C_FLOAT, value) + " " +
                           FloatingCellText(m_cells, TDW_C_DOUBLE, value);
        const long capacity = static_cast<long>(io_rng.Below(23));
        const long long precision = DrawPrecision(io_rng);
        const long long scale = static_cast<long long>(io_rng.Below(45)) - 25;
        const std::uint64_t kind = io_rng.Below(6);
        const long long leading = static_cast<long long>(io_rng.Below(24)) - 2;

        line += " | C " + std::to_string(capacity) + " " + Char(value, capacity, DecimalDigits(drawn).size());
        line += " | " + NumericCellText(m_cells, precision, scale, value);
        return line + " | V " + IntervalCells::KindName(kind) + " " + std::to_string(leading) + " " +
               m_intervals.Text(kind, static_cast<std::int32_t>(leading), 0, value);
    }

private:
    /// in_textLength: the characters of the value's decimal text.
    std::string Char(SourceValue in_value, long in_capacity, std::size_t in_textLength)
    {
        OvrinTest::SqlToCCellRunner& cell = m_cells.Of(TDW_C_CHAR, ConfigurationKey(in_capacity, 0),
                                                       [&](OvrinTest::SqlToCCellRunner& io_cell)
                                                       {
                                                           io_cell.Target().SetOctetLength(in_capacity);
                                                           io_cell.Build();
                                                       });
        std::vector<char> buffer(static_cast<std::size_t>(in_capacity) + 1, '\xAB');
        long length = -5;
        const std::string posts =
            OvrinTest::ResultLetters(cell.Run(in_value.data, in_value.length, buffer.data(), length));
        EXPECT_EQ('\xAB', buffer[static_cast<std::size_t>(in_capacity)]) << "nothing past the buffer";
        if ("-" != posts)
        {
            // Refused: nothing written, the text's length reported.
            EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char in_byte) { return '\xAB' == in_byte; }))
                << "nothing written for " << posts;
            EXPECT_EQ(static_cast<long>(in_textLength), length) << "the text's length";
            return "none:" + posts;
        }
        EXPECT_EQ('\0', buffer[static_cast<std::size_t>(length)]) << "terminated";
        return std::string(buffer.data(), static_cast<std::size_t>(length)) + ":" + posts;
    }

    SourceCells m_cells;
    int m_bits;
    bool m_signed;
    IntervalCells m_intervals{m_cells};
};

/// The integer lines: the source index, then its cells.
class IntegerLines
{
public:
    std::string Line(OvrinTest::Rng& io_rng)
    {
        const std::uint64_t source = io_rng.Below(8);
        return "I " + std::to_string(source) + " " + m_sources[source].Line(io_rng);
    }

private:
    IntegerCells m_sources[8] = {{TDW_SQL_STINYINT, 8, true},   {TDW_SQL_UTINYINT, 8, false},
                                 {TDW_SQL_SSMALLINT, 16, true}, {TDW_SQL_USMALLINT, 16, false},
                                 {TDW_SQL_SINTEGER, 32, true},  {TDW_SQL_UINTEGER, 32, false},
                                 {TDW_SQL_SBIGINT, 64, true},   {TDW_SQL_UBIGINT, 64, false}};
};

/// The approximate lines of one source: after the bits, its cells.
class ApproximateCells
{
public:
    explicit ApproximateCells(TDWType in_source) : m_cells(in_source) {}

    std::string Line(SourceValue in_value, OvrinTest::Rng& io_rng)
    {
        std::string line =
            "| " + IntegerWidthsText(m_cells, in_value) + " " + IntegerCellText(m_cells, C_BIT, in_value) + " | " +
            FloatingCellText(m_cells, TDW_C_FLOAT, in_value) + " " + FloatingCellText(m_cells, TDW_C_DOUBLE, in_value);
        const long long precision = DrawPrecision(io_rng);
        const long long scale = static_cast<long long>(io_rng.Below(45)) - 5;
        const long capacity = static_cast<long>(io_rng.Below(28));
        const long wideCapacity = static_cast<long>(io_rng.Below(57));
        const std::uint64_t kind = io_rng.Below(6);
        const long long leading = static_cast<long long>(io_rng.Below(14)) - 2;
        const long long fraction = static_cast<long long>(io_rng.Below(14)) - 2;

        line += " | " + NumericCellText(m_cells, precision, scale, in_value);
        line += " | C " + std::to_string(capacity) + " " + Text(TDW_C_CHAR, in_value, capacity, 1);
        line += " | W " + std::to_string(wideCapacity) + " " + Text(TDW_C_WCHAR, in_value, wideCapacity, 2);
        return line + " | V " + IntervalCells::KindName(kind) + " " + std::to_string(leading) + " " +
               std::to_string(fraction) + " " +
               m_intervals.Text(kind, static_cast<std::int32_t>(leading), static_cast<std::int16_t>(fraction),
                                in_value);
    }

private:
    /// "text:length:posts", the text read from code units of in_unit bytes ("none" when nothing was written).
    std::string Text(TDWType in_target, SourceValue in_value, long in_capacity, int in_unit)
    {
        OvrinTest::SqlToCCellRunner& cell = m_cells.Of(in_target, ConfigurationKey(in_capacity, 0),
                                                       [&](OvrinTest::SqlToCCellRunner& io_cell)
                                                       {
                                                           io_cell.Target().SetOctetLength(in_capacity);
                                                           if (TDW_C_WCHAR == in_target)
                                                               io_cell.Target().SetEncoding(ENC_UTF_16LE);
                                                           io_cell.Build();
                                                       });
        std::vector<unsigned char> buffer(static_cast<std::size_t>(in_capacity) + 4, 0xAB);
        long length = 0;
        const std::string posts =
            OvrinTest::ResultLetters(cell.Run(in_value.data, in_value.length, buffer.data(), length));
        EXPECT_EQ(0xAB, buffer[static_cast<std::size_t>(in_capacity)]) << "nothing past the buffer";
        std::string text = "none";
        if (in_capacity >= in_unit && 0xAB != buffer[0])
        {
            text.clear();
            for (std::size_t at = 0; 0 != buffer[at]; at += static_cast<std::size_t>(in_unit))
                text += static_cast<char>(buffer[at]);
        }
        return text + ":" + std::to_string(length) + ":" + posts;
    }

    SourceCells m_cells;
    IntervalCells m_intervals{m_cells};
};

/// The approximate lines: REAL or DOUBLE, the bits, then the cells.
class ApproximateLines
{
public:
    std::string Line(OvrinTest::Rng& io_rng)
    {
        const auto [real, bits] = ApproximateBits(io_rng);
        std::string line = std::string("A ") + (real ? "R " : "D ");
        char hex[24];
        std::snprintf(hex, sizeof hex, "%llx ", static_cast<unsigned long long>(bits));
        line += hex;
        if (real)
        {
            const std::uint32_t singleBits = static_cast<std::uint32_t>(bits);
            float value;
            std::memcpy(&value, &singleBits, sizeof value);
            return line + m_real.Line(BytesOf(value), io_rng);
        }
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return line + m_double.Line(BytesOf(value), io_rng);
    }

private:
    ApproximateCells m_real{TDW_SQL_REAL};
    ApproximateCells m_double{TDW_SQL_DOUBLE};
};

class NumberToCVectorsTest : public OvrinTest::SqlToCConversionTest
{
};

TEST_F(NumberToCVectorsTest, AgreesWithTheReferenceModels)
{
    const OvrinTest::EnvironmentLocale locale;
    ASSERT_TRUE(locale.IsSet()) << "the environment's locale is not installed or not in force";
    const OvrinTest::VectorFile vectors(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/number_to_c_vectors.txt"));
    ASSERT_TRUE(vectors.loaded) << "vectors/number_to_c_vectors.txt";
    OvrinTest::Rng rng(NUMBER_TO_C_SEED);
    ExactCells exact;
    IntegerLines integers;
    ApproximateLines approximates;
    const std::string report = OvrinTest::CompareWithVectors(vectors, EXACT_COUNT + INTEGER_COUNT + APPROXIMATE_COUNT,
                                                             50, "tests/TypedDataWrapper/gen_number_to_c_vectors.py",
                                                             [&](std::size_t in_index)
                                                             {
                                                                 return in_index < EXACT_COUNT ? exact.Line(rng)
                                                                        : in_index < EXACT_COUNT + INTEGER_COUNT
                                                                            ? integers.Line(rng)
                                                                            : approximates.Line(rng);
                                                             });
    EXPECT_EQ("", report);
}
} // namespace
