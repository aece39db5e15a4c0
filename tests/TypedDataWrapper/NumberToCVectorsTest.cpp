// Numeric result values to C types against the reference vectors of gen_number_to_c_vectors.py (models in Python's
// integers and fractions): exact values, integers of every width and REAL and DOUBLE values (around the bounds of
// the C types ulp by ulp) to every C integer, FLOAT, DOUBLE, BIT, the NUMERIC structure of random precisions and
// scales, text of random capacities (and flags), and single-field intervals; the functors are called directly, as
// the bulk converters call them. The text of floating values is compared with a model of the fixed notation and of
// "%.*g"; the test runs again under a German locale, whose decimal comma must not reach the text.
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "SqlToCConversionTest.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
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

/// A result as the script writes it: "22003 large" as "22003L", "01S07 down" as "01S07D", the posts joined by ",".
std::string Posts(const OvrinTest::RecordingConversionListener& in_listener)
{
    std::string text;
    for (std::string post : in_listener.posts)
    {
        for (const auto& [word, letter] : {std::pair<const char*, const char*>{" large", "L"},
                                           {" small", "S"},
                                           {" invalid", "I"},
                                           {" down", "D"},
                                           {" up", "U"}})
        {
            const std::size_t at = post.find(word);
            if (at != std::string::npos)
                post.replace(at, std::string(word).size(), letter);
        }
        text += (text.empty() ? "" : ",") + post;
    }
    return text.empty() ? "-" : text;
}

/// A functor's SQL_NUMERIC_STRUCT as "precision/scale/sign/val" (val in hex), or "none" when it wrote nothing.
template <typename F> std::string NumericText(F& io_functor, const void* in_source, long in_sourceLength)
{
    SQL_NUMERIC_STRUCT stored;
    std::memset(&stored, 0xAB, sizeof stored);
    long length = -1;
    OvrinTest::RecordingConversionListener listener;
    InvokeSqlToCFunctor(io_functor, in_source, in_sourceLength, &stored, length, listener);
    EXPECT_EQ(19, length);
    if (0xAB == stored.precision && 0xAB == stored.sign)
        return "none:" + Posts(listener);
    unsigned __int128 magnitude = 0;
    for (int i = 15; i >= 0; --i)
        magnitude = magnitude << 8 | stored.val[i];
    return std::to_string(stored.precision) + "/" + std::to_string(stored.scale) + "/" + std::to_string(stored.sign) +
           "/" + HexDigits(magnitude) + ":" + Posts(listener);
}

/// A functor's SQL_INTERVAL_STRUCT as "type/sign/f0/f1/f2/f3/fraction".
template <typename F> std::string IntervalText(F& io_functor, const void* in_source, long in_sourceLength)
{
    SQL_INTERVAL_STRUCT stored;
    std::memset(&stored, 0xAB, sizeof stored);
    long length = -1;
    OvrinTest::RecordingConversionListener listener;
    InvokeSqlToCFunctor(io_functor, in_source, in_sourceLength, &stored, length, listener);
    EXPECT_EQ(28, length);
    const SQL_INTERVAL_STRUCT untouched = []
    {
        SQL_INTERVAL_STRUCT fill;
        std::memset(&fill, 0xAB, sizeof fill);
        return fill;
    }();
    if (0 == std::memcmp(&stored, &untouched, sizeof stored))
        return "none:" + Posts(listener);
    std::uint32_t fields[5];
    std::memcpy(fields, &stored.intval, sizeof fields);
    std::string shown = std::to_string(stored.interval_type) + "/" + std::to_string(stored.interval_sign);
    for (std::uint32_t field : fields)
        shown += "/" + std::to_string(field);
    return shown + ":" + Posts(listener);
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

/// Runs a functor into a buffer of in_size bytes twice, prefilled with zeros and with ones: the bytes it stored, or
/// "none" when it stored nothing, and its posts.
template <typename F>
std::string StoredBytes(F& io_functor, const void* in_source, long in_sourceLength, std::size_t in_size,
                        std::vector<unsigned char>& out_bytes, long& out_length)
{
    std::string posts;
    bool untouched = true;
    for (const unsigned char fill : {0x00, 0xFF})
    {
        std::vector<unsigned char> buffer(in_size, fill);
        OvrinTest::RecordingConversionListener listener;
        out_length = static_cast<long>(in_size);
        InvokeSqlToCFunctor(io_functor, in_source, in_sourceLength, buffer.data(), out_length, listener);
        untouched = untouched && buffer == std::vector<unsigned char>(in_size, fill);
        posts = Posts(listener);
        out_bytes = buffer;
    }
    if (untouched)
        out_bytes.clear();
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

/// The text of the C integer cell (S, C) (C BIT included) for a value: the stored value or "none", and the posts.
template <TDWType S, TDWType C, typename V> std::string IntegerCellText(V in_value)
{
    SqlToCFunctor<S, C> functor;
    std::size_t size = 1;
    if constexpr (TDW_C_BIT != C)
        size = sizeof(CIntegerType<C>);
    std::vector<unsigned char> bytes;
    long length = 0;
    const std::string posts = StoredBytes(functor, &in_value, sizeof in_value, size, bytes, length);
    EXPECT_EQ(static_cast<long>(size), length);
    if (bytes.empty())
        return "none:" + posts;
    if constexpr (TDW_C_BIT == C)
        return std::to_string(bytes[0]) + ":" + posts;
    else
    {
        CIntegerType<C> stored;
        std::memcpy(&stored, bytes.data(), sizeof stored);
        return std::to_string(stored) + ":" + posts;
    }
}

/// The eight integer widths, signed and unsigned from 8 to 64 bits, as the script lists them.
template <TDWType S, typename V> std::string IntegerWidthsText(V in_value)
{
    return IntegerCellText<S, TDW_C_STINYINT>(in_value) + " " + IntegerCellText<S, TDW_C_UTINYINT>(in_value) + " " +
           IntegerCellText<S, TDW_C_SSHORT>(in_value) + " " + IntegerCellText<S, TDW_C_USHORT>(in_value) + " " +
           IntegerCellText<S, TDW_C_SLONG>(in_value) + " " + IntegerCellText<S, TDW_C_ULONG>(in_value) + " " +
           IntegerCellText<S, TDW_C_SBIGINT>(in_value) + " " + IntegerCellText<S, TDW_C_UBIGINT>(in_value);
}

/// The text of the C FLOAT or DOUBLE cell (S, C) for a value: the stored bits and the posts.
template <TDWType S, TDWType C, typename V> std::string FloatingCellText(V in_value)
{
    typedef std::conditional_t<TDW_C_FLOAT == C, float, double> Stored;
    SqlToCFunctor<S, C> functor;
    std::vector<unsigned char> bytes;
    long length = 0;
    const std::string posts = StoredBytes(functor, &in_value, sizeof in_value, sizeof(Stored), bytes, length);
    Stored stored;
    std::memcpy(&stored, bytes.data(), sizeof stored);
    return ShownBits(stored) + ":" + posts;
}

/// The C descriptions the cells of one source are built from.
class CellDescriptions
{
public:
    explicit CellDescriptions(short in_sqlType) : m_sqlType(m_sqlFactory.CreateNewSqlTypeMetadata(in_sqlType))
    {
        m_wideType->SetEncoding(ENC_UTF_16LE);
    }

    SqlToCBuildContext Numeric() { return Context(*m_numericType); }
    SqlToCBuildContext Char() { return Context(*m_charType); }
    SqlToCBuildContext Wide() { return Context(*m_wideType); }
    SqlToCBuildContext Interval() { return Context(*m_intervalType); }

private:
    SqlToCBuildContext Context(const SqlCTypeMetadata& in_target)
    {
        return SqlToCBuildContext(*m_sqlType, in_target, nullptr);
    }

    SqlTypeMetadataFactory m_sqlFactory{ENC_UTF_8, ENC_UTF_16LE};
    SqlCTypeMetadataFactory m_cFactory;
    AutoPtr<SqlTypeMetadata> m_sqlType;
    AutoPtr<SqlCTypeMetadata> m_numericType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_NUMERIC);
    AutoPtr<SqlCTypeMetadata> m_charType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    AutoPtr<SqlCTypeMetadata> m_wideType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_WCHAR);
    AutoPtr<SqlCTypeMetadata> m_intervalType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_INTERVAL_SECOND);
};

/// The six single-field interval cells of a source, built once; the precisions are set per value, as a builder
/// would capture them.
template <TDWType S> class IntervalCells
{
public:
    explicit IntervalCells(CellDescriptions& io_descriptions)
        : m_day(io_descriptions.Interval()), m_hour(io_descriptions.Interval()), m_minute(io_descriptions.Interval()),
          m_month(io_descriptions.Interval()), m_second(io_descriptions.Interval()), m_year(io_descriptions.Interval())
    {
    }

    /// The script's kind index: DAY, HOUR, MINUTE, MONTH, SECOND, YEAR.
    std::string Text(std::uint64_t in_kind, std::int32_t in_leading, std::int16_t in_fraction, const void* in_value,
                     long in_length)
    {
        switch (in_kind)
        {
        case 0:
            return Run(m_day, in_leading, in_fraction, in_value, in_length);
        case 1:
            return Run(m_hour, in_leading, in_fraction, in_value, in_length);
        case 2:
            return Run(m_minute, in_leading, in_fraction, in_value, in_length);
        case 3:
            return Run(m_month, in_leading, in_fraction, in_value, in_length);
        case 4:
            return Run(m_second, in_leading, in_fraction, in_value, in_length);
        default:
            return Run(m_year, in_leading, in_fraction, in_value, in_length);
        }
    }

    static std::string KindName(std::uint64_t in_kind)
    {
        static const char* const KINDS[] = {"DAY", "HOUR", "MINUTE", "MONTH", "SECOND", "YEAR"};
        return KINDS[in_kind];
    }

private:
    template <typename F>
    static std::string Run(F& io_functor, std::int32_t in_leading, std::int16_t in_fraction, const void* in_value,
                           long in_length)
    {
        io_functor.leadingPrecision = in_leading;
        io_functor.fractionPrecision = in_fraction;
        return IntervalText(io_functor, in_value, in_length);
    }

    SqlToCFunctor<S, TDW_C_INTERVAL_DAY> m_day;
    SqlToCFunctor<S, TDW_C_INTERVAL_HOUR> m_hour;
    SqlToCFunctor<S, TDW_C_INTERVAL_MINUTE> m_minute;
    SqlToCFunctor<S, TDW_C_INTERVAL_MONTH> m_month;
    SqlToCFunctor<S, TDW_C_INTERVAL_SECOND> m_second;
    SqlToCFunctor<S, TDW_C_INTERVAL_YEAR> m_year;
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
template <typename F>
std::string NumericCellText(F& io_functor, long long in_precision, long long in_scale, const void* in_value,
                            long in_length)
{
    io_functor.precision = static_cast<std::int16_t>(in_precision);
    io_functor.scale = static_cast<std::int16_t>(in_scale);
    return "N " + std::to_string(in_precision) + " " + std::to_string(in_scale) + " " +
           NumericText(io_functor, in_value, in_length);
}

/// The exact lines: the value's text, then its cells.
template <TDWType S> class ExactCells
{
public:
    std::string Line(OvrinTest::Rng& io_rng)
    {
        const std::string text = ExactText(io_rng);
        const TDWExactNumericType value(text.data(), text.size(), true);
        std::string line = "E " + text + " | " + IntegerWidthsText<S>(value) + " | " +
                           FloatingCellText<S, TDW_C_FLOAT>(value) + " " + FloatingCellText<S, TDW_C_DOUBLE>(value) +
                           " " + IntegerCellText<S, TDW_C_BIT>(value);
        const long long precision = DrawPrecision(io_rng);
        const long long scale = static_cast<long long>(io_rng.Below(45)) - 5;
        const long capacity = static_cast<long>(1 + io_rng.Below(45));
        const std::uint64_t flags = io_rng.Below(4);
        const std::uint64_t kind = io_rng.Below(6);
        const long long leading = static_cast<long long>(io_rng.Below(14)) - 2;
        const long long fraction = static_cast<long long>(io_rng.Below(14)) - 2;

        line += " | " + NumericCellText(m_numeric, precision, scale, &value, sizeof value);
        m_char.keepLeadingZero = 0 != (flags & 1);
        m_char.truncateZero = 0 != (flags & 2);
        line += " | C " + std::to_string(capacity) + " " + (m_char.keepLeadingZero ? "k" : "-") +
                (m_char.truncateZero ? "t" : "-") + " " + Char(value, capacity);
        return line + " | I " + IntervalCells<S>::KindName(kind) + " " + std::to_string(leading) + " " +
               std::to_string(fraction) + " " +
               m_intervals.Text(kind, static_cast<std::int32_t>(leading), static_cast<std::int16_t>(fraction), &value,
                                sizeof value);
    }

private:
    std::string Char(const TDWExactNumericType& in_value, long in_capacity)
    {
        std::vector<char> buffer(static_cast<std::size_t>(in_capacity), '\xAB');
        long length = in_capacity;
        OvrinTest::RecordingConversionListener listener;
        m_char(&in_value, sizeof in_value, buffer.data(), length, listener);
        if ('\xAB' == buffer[0])
            return "none:" + Posts(listener);
        const std::string text(buffer.data());
        EXPECT_EQ(static_cast<long>(text.size()), length) << text;
        return text + ":" + Posts(listener);
    }

    CellDescriptions m_descriptions{SQL_DECIMAL};
    SqlToCFunctor<S, TDW_C_NUMERIC> m_numeric{m_descriptions.Numeric()};
    SqlToCFunctor<S, TDW_C_CHAR> m_char{m_descriptions.Char()};
    IntervalCells<S> m_intervals{m_descriptions};
};

/// The integer lines of one source: the value, then its cells.
template <TDWType S> class IntegerCells
{
    typedef SqlIntegerType<S> Value;

public:
    std::string Line(OvrinTest::Rng& io_rng)
    {
        const __int128 drawn = IntegerValue(io_rng, 8 * static_cast<int>(sizeof(Value)), std::is_signed_v<Value>);
        const Value value = static_cast<Value>(drawn);
        std::string line = DecimalDigits(drawn) + " | " + IntegerWidthsText<S>(value) + " " +
                           IntegerCellText<S, TDW_C_TINYINT>(value) + " " + IntegerCellText<S, TDW_C_BIT>(value) +
                           " | " + FloatingCellText<S, TDW_C_FLOAT>(value) + " " +
                           FloatingCellText<S, TDW_C_DOUBLE>(value);
        const long capacity = static_cast<long>(io_rng.Below(23));
        const long long precision = DrawPrecision(io_rng);
        const long long scale = static_cast<long long>(io_rng.Below(45)) - 25;
        const std::uint64_t kind = io_rng.Below(6);
        const long long leading = static_cast<long long>(io_rng.Below(24)) - 2;

        m_char.capacity = capacity;
        line += " | C " + std::to_string(capacity) + " " + Char(value);
        line += " | " + NumericCellText(m_numeric, precision, scale, &value, sizeof value);
        return line + " | V " + IntervalCells<S>::KindName(kind) + " " + std::to_string(leading) + " " +
               m_intervals.Text(kind, static_cast<std::int32_t>(leading), 0, &value, sizeof value);
    }

private:
    std::string Char(Value in_value)
    {
        std::vector<char> buffer(static_cast<std::size_t>(m_char.capacity) + 1, '\xAB');
        long length = -5;
        OvrinTest::RecordingConversionListener listener;
        m_char(&in_value, sizeof in_value, buffer.data(), length, listener);
        const std::string posts = Posts(listener);
        if ("-" == posts)
        {
            EXPECT_EQ('\0', buffer[static_cast<std::size_t>(length)]) << "terminated";
        }
        EXPECT_EQ('\xAB', buffer[static_cast<std::size_t>(m_char.capacity)]) << "nothing past the buffer";
        return std::string(buffer.data(), static_cast<std::size_t>(length)) + ":" + posts;
    }

    CellDescriptions m_descriptions{SQL_INTEGER};
    SqlToCFunctor<S, TDW_C_NUMERIC> m_numeric{m_descriptions.Numeric()};
    SqlToCFunctor<S, TDW_C_CHAR> m_char{m_descriptions.Char()};
    IntervalCells<S> m_intervals{m_descriptions};
};

/// The integer lines: the source index, then its cells.
class IntegerLines
{
public:
    std::string Line(OvrinTest::Rng& io_rng)
    {
        const std::uint64_t source = io_rng.Below(8);
        const std::string prefix = "I " + std::to_string(source) + " ";
        switch (source)
        {
        case 0:
            return prefix + m_stinyint.Line(io_rng);
        case 1:
            return prefix + m_utinyint.Line(io_rng);
        case 2:
            return prefix + m_ssmallint.Line(io_rng);
        case 3:
            return prefix + m_usmallint.Line(io_rng);
        case 4:
            return prefix + m_sinteger.Line(io_rng);
        case 5:
            return prefix + m_uinteger.Line(io_rng);
        case 6:
            return prefix + m_sbigint.Line(io_rng);
        default:
            return prefix + m_ubigint.Line(io_rng);
        }
    }

private:
    IntegerCells<TDW_SQL_STINYINT> m_stinyint;
    IntegerCells<TDW_SQL_UTINYINT> m_utinyint;
    IntegerCells<TDW_SQL_SSMALLINT> m_ssmallint;
    IntegerCells<TDW_SQL_USMALLINT> m_usmallint;
    IntegerCells<TDW_SQL_SINTEGER> m_sinteger;
    IntegerCells<TDW_SQL_UINTEGER> m_uinteger;
    IntegerCells<TDW_SQL_SBIGINT> m_sbigint;
    IntegerCells<TDW_SQL_UBIGINT> m_ubigint;
};

/// The approximate lines of one source: after the bits, its cells.
template <TDWType S> class ApproximateCells
{
    typedef SqlApproximateType<S> Value;

public:
    std::string Line(Value in_value, OvrinTest::Rng& io_rng)
    {
        std::string line = "| " + IntegerWidthsText<S>(in_value) + " " + IntegerCellText<S, TDW_C_BIT>(in_value) +
                           " | " + FloatingCellText<S, TDW_C_FLOAT>(in_value) + " " +
                           FloatingCellText<S, TDW_C_DOUBLE>(in_value);
        const long long precision = DrawPrecision(io_rng);
        const long long scale = static_cast<long long>(io_rng.Below(45)) - 5;
        const long capacity = static_cast<long>(io_rng.Below(28));
        const long wideCapacity = static_cast<long>(io_rng.Below(57));
        const std::uint64_t kind = io_rng.Below(6);
        const long long leading = static_cast<long long>(io_rng.Below(14)) - 2;
        const long long fraction = static_cast<long long>(io_rng.Below(14)) - 2;

        line += " | " + NumericCellText(m_numeric, precision, scale, &in_value, sizeof in_value);
        line += " | C " + std::to_string(capacity) + " " + Text(m_char, in_value, capacity, 1);
        line += " | W " + std::to_string(wideCapacity) + " " + Text(m_wide, in_value, wideCapacity, 2);
        return line + " | V " + IntervalCells<S>::KindName(kind) + " " + std::to_string(leading) + " " +
               std::to_string(fraction) + " " +
               m_intervals.Text(kind, static_cast<std::int32_t>(leading), static_cast<std::int16_t>(fraction),
                                &in_value, sizeof in_value);
    }

private:
    /// "text:length:posts", the text read from code units of in_unit bytes ("none" when nothing was written).
    template <typename F> static std::string Text(F& io_functor, Value in_value, long in_capacity, int in_unit)
    {
        std::vector<unsigned char> buffer(static_cast<std::size_t>(in_capacity) + 4, 0xAB);
        long length = in_capacity;
        OvrinTest::RecordingConversionListener listener;
        io_functor(&in_value, sizeof in_value, buffer.data(), length, listener);
        EXPECT_EQ(0xAB, buffer[static_cast<std::size_t>(in_capacity)]) << "nothing past the buffer";
        std::string text = "none";
        if (in_capacity >= in_unit && 0xAB != buffer[0])
        {
            text.clear();
            for (std::size_t at = 0; 0 != buffer[at]; at += static_cast<std::size_t>(in_unit))
                text += static_cast<char>(buffer[at]);
        }
        return text + ":" + std::to_string(length) + ":" + Posts(listener);
    }

    CellDescriptions m_descriptions{SQL_DOUBLE};
    SqlToCFunctor<S, TDW_C_NUMERIC> m_numeric{m_descriptions.Numeric()};
    SqlToCFunctor<S, TDW_C_CHAR> m_char;
    SqlToCFunctor<S, TDW_C_WCHAR> m_wide{m_descriptions.Wide()};
    IntervalCells<S> m_intervals{m_descriptions};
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
            return line + m_real.Line(value, io_rng);
        }
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return line + m_double.Line(value, io_rng);
    }

private:
    ApproximateCells<TDW_SQL_REAL> m_real;
    ApproximateCells<TDW_SQL_DOUBLE> m_double;
};

class NumberToCVectorsTest : public OvrinTest::SqlToCConversionTest
{
};

TEST_F(NumberToCVectorsTest, AgreesWithTheReferenceModels)
{
    const OvrinTest::EnvironmentLocale locale;
    ASSERT_TRUE(locale.IsSet()) << "the environment's locale is not installed or not in force";
    const OvrinTest::VectorFile vectors(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/number_to_c_vectors.txt");
    ASSERT_TRUE(vectors.loaded);
    OvrinTest::Rng rng(NUMBER_TO_C_SEED);
    ExactCells<TDW_SQL_DECIMAL> exact;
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
