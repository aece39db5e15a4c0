// Numeric result values to C types against the reference vectors of gen_number_to_c_vectors.py (models in Python's
// integers and fractions): exact values to every integer width, FLOAT, DOUBLE, BIT, the NUMERIC structure of random
// precisions and scales, text of random capacities and flags, and single-field intervals; the functors are called
// directly, as the bulk converters call them.
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "SqlToCConversionTest.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;

constexpr std::uint64_t SEED = 0x0DDBA11C0FFEE016ull;
constexpr std::size_t EXACT_COUNT = 100000;

std::uint64_t Power10(std::uint64_t in_exponent)
{
    std::uint64_t value = 1;
    while (in_exponent--)
        value *= 10;
    return value;
}

std::string Decimal(unsigned __int128 in_value)
{
    std::string digits;
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(in_value % 10)));
        in_value /= 10;
    } while (in_value);
    return digits;
}

std::string HexText(unsigned __int128 in_value, int in_width = 0)
{
    std::string digits;
    do
    {
        digits.insert(digits.begin(), "0123456789abcdef"[static_cast<int>(in_value % 16)]);
        in_value /= 16;
    } while (in_value);
    if (static_cast<int>(digits.size()) < in_width)
        digits.insert(0, static_cast<std::size_t>(in_width) - digits.size(), '0');
    return digits;
}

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
        return sign + Decimal(whole) + (fraction.empty() ? "" : "." + fraction);
    }
    if (kind < 5)
    {
        const std::uint64_t limit = Power10(1 + io_rng.Below(6));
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
        const std::uint64_t limit = Power10(1 + io_rng.Below(12));
        const std::string mantissa = std::to_string(1 + io_rng.Below(limit));
        return sign + mantissa + "e" + std::to_string(static_cast<long long>(io_rng.Below(31)) - 20);
    }
    static const char* const SPECIAL[] = {"0", "0.00", "0e5", "0.5", "0.05", "1.000", "1.5", "2"};
    return sign + SPECIAL[io_rng.Below(8)];
}

/// The functors of one source, built once; their captured fields are set per line as a builder would set them.
template <TDWType S> class ExactCells
{
public:
    ExactCells()
        : m_sqlType(m_sqlFactory.CreateNewSqlTypeMetadata(SQL_DECIMAL)),
          m_numericType(m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_NUMERIC)),
          m_charType(m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_CHAR)),
          m_intervalType(m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_INTERVAL_SECOND)),
          m_numeric(Context(*m_numericType)), m_char(Context(*m_charType)), m_day(Context(*m_intervalType)),
          m_hour(Context(*m_intervalType)), m_minute(Context(*m_intervalType)), m_month(Context(*m_intervalType)),
          m_second(Context(*m_intervalType)), m_year(Context(*m_intervalType))
    {
    }

    std::string Line(OvrinTest::Rng& io_rng)
    {
        const std::string text = ExactText(io_rng);
        const TDWExactNumericType value(text.data(), text.size(), true);
        std::string line = "E " + text + " |";
        line += " " + Integer<TDW_C_STINYINT>(value) + " " + Integer<TDW_C_UTINYINT>(value);
        line += " " + Integer<TDW_C_SSHORT>(value) + " " + Integer<TDW_C_USHORT>(value);
        line += " " + Integer<TDW_C_SLONG>(value) + " " + Integer<TDW_C_ULONG>(value);
        line += " " + Integer<TDW_C_SBIGINT>(value) + " " + Integer<TDW_C_UBIGINT>(value);
        line +=
            " | " + Floating<TDW_C_FLOAT, std::uint32_t>(value) + " " + Floating<TDW_C_DOUBLE, std::uint64_t>(value);
        line += " " + Bit(value);

        const std::uint64_t choice38 = 1 + io_rng.Below(38);
        const long long choiceAny = static_cast<long long>(io_rng.Below(45)) - 3;
        const std::uint64_t which = io_rng.Below(3);
        const long long precision = 0 == which ? static_cast<long long>(choice38) : 1 == which ? 38 : choiceAny;
        const long long scale = static_cast<long long>(io_rng.Below(45)) - 5;
        const long capacity = static_cast<long>(1 + io_rng.Below(45));
        const std::uint64_t flags = io_rng.Below(4);
        const std::uint64_t kind = io_rng.Below(6);
        const long long leading = static_cast<long long>(io_rng.Below(14)) - 2;
        const long long fraction = static_cast<long long>(io_rng.Below(14)) - 2;

        m_numeric.precision = static_cast<std::int16_t>(precision);
        m_numeric.scale = static_cast<std::int16_t>(scale);
        line += " | N " + std::to_string(precision) + " " + std::to_string(scale) + " " + Numeric(value);
        m_char.keepLeadingZero = 0 != (flags & 1);
        m_char.truncateZero = 0 != (flags & 2);
        line += " | C " + std::to_string(capacity) + " " + (m_char.keepLeadingZero ? "k" : "-") +
                (m_char.truncateZero ? "t" : "-") + " " + Char(value, capacity);
        static const char* const KINDS[] = {"DAY", "HOUR", "MINUTE", "MONTH", "SECOND", "YEAR"};
        line += " | I " + std::string(KINDS[kind]) + " " + std::to_string(leading) + " " + std::to_string(fraction) +
                " " + Interval(value, kind, static_cast<std::int32_t>(leading), static_cast<std::int16_t>(fraction));
        return line;
    }

private:
    SqlToCBuildContext Context(const SqlCTypeMetadata& in_target)
    {
        return SqlToCBuildContext(*m_sqlType, in_target, nullptr);
    }

    template <typename F>
    static std::string Run(F& io_functor, const TDWExactNumericType& in_value, void* io_target, long& io_length,
                           std::string& out_posts)
    {
        OvrinTest::RecordingConversionListener listener;
        InvokeSqlToCFunctor(io_functor, &in_value, sizeof in_value, io_target, io_length, listener);
        out_posts = Posts(listener);
        return out_posts;
    }

    template <TDWType C> std::string Integer(const TDWExactNumericType& in_value)
    {
        typedef CIntegerType<C> T;
        SqlToCFunctor<S, C> functor;
        T stored{};
        long length = -1;
        std::string posts;
        Run(functor, in_value, &stored, length, posts);
        EXPECT_EQ(static_cast<long>(sizeof(T)), length);
        return std::to_string(stored) + ":" + posts;
    }

    template <TDWType C, typename Bits> std::string Floating(const TDWExactNumericType& in_value)
    {
        SqlToCFunctor<S, C> functor;
        Bits stored = 0;
        long length = -1;
        std::string posts;
        Run(functor, in_value, &stored, length, posts);
        return HexText(stored, 2 * sizeof(Bits)) + ":" + posts;
    }

    std::string Bit(const TDWExactNumericType& in_value)
    {
        SqlToCFunctor<S, TDW_C_BIT> functor;
        unsigned char stored = 0xAB;
        long length = -1;
        std::string posts;
        Run(functor, in_value, &stored, length, posts);
        return (0xAB == stored ? std::string("none") : std::to_string(stored)) + ":" + posts;
    }

    std::string Numeric(const TDWExactNumericType& in_value)
    {
        SQL_NUMERIC_STRUCT stored;
        std::memset(&stored, 0xAB, sizeof stored);
        long length = -1;
        std::string posts;
        Run(m_numeric, in_value, &stored, length, posts);
        EXPECT_EQ(19, length);
        if (0xAB == stored.precision && 0xAB == stored.sign)
            return "none:" + posts;
        unsigned __int128 magnitude = 0;
        for (int i = 15; i >= 0; --i)
            magnitude = magnitude << 8 | stored.val[i];
        return std::to_string(stored.precision) + "/" + std::to_string(stored.scale) + "/" +
               std::to_string(stored.sign) + "/" + HexText(magnitude) + ":" + posts;
    }

    std::string Char(const TDWExactNumericType& in_value, long in_capacity)
    {
        std::vector<char> buffer(static_cast<std::size_t>(in_capacity), '\xAB');
        long length = in_capacity;
        std::string posts;
        Run(m_char, in_value, buffer.data(), length, posts);
        if ('\xAB' == buffer[0])
            return "none:" + posts;
        const std::string text(buffer.data());
        EXPECT_EQ(static_cast<long>(text.size()), length) << text;
        return text + ":" + posts;
    }

    std::string Interval(const TDWExactNumericType& in_value, std::uint64_t in_kind, std::int32_t in_leading,
                         std::int16_t in_fraction)
    {
        SQL_INTERVAL_STRUCT stored;
        std::memset(&stored, 0xAB, sizeof stored);
        long length = -1;
        std::string posts;
        switch (in_kind)
        {
        case 0:
            RunInterval(m_day, in_value, stored, length, posts, in_leading, in_fraction);
            break;
        case 1:
            RunInterval(m_hour, in_value, stored, length, posts, in_leading, in_fraction);
            break;
        case 2:
            RunInterval(m_minute, in_value, stored, length, posts, in_leading, in_fraction);
            break;
        case 3:
            RunInterval(m_month, in_value, stored, length, posts, in_leading, in_fraction);
            break;
        case 4:
            RunInterval(m_second, in_value, stored, length, posts, in_leading, in_fraction);
            break;
        default:
            RunInterval(m_year, in_value, stored, length, posts, in_leading, in_fraction);
            break;
        }
        EXPECT_EQ(28, length);
        std::uint32_t fields[5];
        std::memcpy(fields, &stored.intval, sizeof fields);
        std::string shown = std::to_string(stored.interval_type) + "/" + std::to_string(stored.interval_sign);
        for (std::uint32_t field : fields)
            shown += "/" + std::to_string(field);
        return shown + ":" + posts;
    }

    template <typename F>
    static void RunInterval(F& io_functor, const TDWExactNumericType& in_value, SQL_INTERVAL_STRUCT& out_stored,
                            long& io_length, std::string& out_posts, std::int32_t in_leading, std::int16_t in_fraction)
    {
        io_functor.leadingPrecision = in_leading;
        io_functor.fractionPrecision = in_fraction;
        Run(io_functor, in_value, &out_stored, io_length, out_posts);
    }

    SqlTypeMetadataFactory m_sqlFactory{ENC_UTF_8, ENC_UTF_16LE};
    SqlCTypeMetadataFactory m_cFactory;
    AutoPtr<SqlTypeMetadata> m_sqlType;
    AutoPtr<SqlCTypeMetadata> m_numericType;
    AutoPtr<SqlCTypeMetadata> m_charType;
    AutoPtr<SqlCTypeMetadata> m_intervalType;
    SqlToCFunctor<S, TDW_C_NUMERIC> m_numeric;
    SqlToCFunctor<S, TDW_C_CHAR> m_char;
    SqlToCFunctor<S, TDW_C_INTERVAL_DAY> m_day;
    SqlToCFunctor<S, TDW_C_INTERVAL_HOUR> m_hour;
    SqlToCFunctor<S, TDW_C_INTERVAL_MINUTE> m_minute;
    SqlToCFunctor<S, TDW_C_INTERVAL_MONTH> m_month;
    SqlToCFunctor<S, TDW_C_INTERVAL_SECOND> m_second;
    SqlToCFunctor<S, TDW_C_INTERVAL_YEAR> m_year;
};

class NumberToCVectorsTest : public OvrinTest::SqlToCConversionTest
{
};

TEST_F(NumberToCVectorsTest, AgreesWithTheReferenceModels)
{
    const OvrinTest::VectorFile vectors(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/number_to_c_vectors.txt");
    ASSERT_TRUE(vectors.loaded);
    OvrinTest::Rng rng(SEED);
    ExactCells<TDW_SQL_DECIMAL> exact;
    const std::string report =
        OvrinTest::CompareWithVectors(vectors, EXACT_COUNT, 50, "tests/TypedDataWrapper/gen_number_to_c_vectors.py",
                                      [&](std::size_t) { return exact.Line(rng); });
    EXPECT_EQ("", report);
}
} // namespace
