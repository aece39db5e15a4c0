// Numeric parameters against the reference vectors of gen_number_param_vectors.py (models in Python's integers and
// fractions): the edge lists of the integer, numeric-structure and floating rows, and 10^5 random values per family
// (integers of the eleven C types with their C scale, numeric structures with any sign byte, scale and precision, and
// FLOAT and DOUBLE values by their bits) through the table's builders and the converter frame into the integers, BIT,
// the exact and approximate numbers, narrow and wide text and a single-field interval. The test runs again under a
// German locale, whose decimal comma must not reach the text.
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "CToSqlConversionTest.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

/// The helpers of this file, apart from the other files of the suite (which share one unity file).
namespace NumberParamVectorsCases
{
using namespace Ovrin::Support;

// One generator started from this seed feeds all three random families in turn, so another seed,
// count or order of draws changes the values of the lines that follow.
constexpr std::uint64_t NUMBER_PARAM_SEED = 0x9A3A3E7E5EED0019ull;
constexpr std::size_t INTEGER_COUNT = 100000;
constexpr std::size_t NUMERIC_COUNT = 100000;
constexpr std::size_t APPROXIMATE_COUNT = 100000;
// Field() compares with this byte repeated four times, so the two constants must change together.
constexpr unsigned char FILL = 0xAB; // what a fixed-size target holds before each conversion

// Runs parallel to INTERVAL_TYPES: one index drawn from 0 to 5 picks both the printed name and the
// type code, so both arrays need the same order and length.
const char* const INTERVAL_NAMES[] = {"DAY", "HOUR", "MINUTE", "MONTH", "SECOND", "YEAR"};
constexpr TDWType INTERVAL_TYPES[] = {TDW_SQL_INTERVAL_DAY,   TDW_SQL_INTERVAL_HOUR,   TDW_SQL_INTERVAL_MINUTE,
                                      TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_SECOND, TDW_SQL_INTERVAL_YEAR};

// Copies instead of casting the pointer, because a byte buffer need not be aligned for T and
// reading it through a T pointer would break the aliasing rules. T must be default constructible.
template <typename T> T Read(const unsigned char* in_bytes)
{
    T value;
    std::memcpy(static_cast<void*>(&value), in_bytes, sizeof value);
    return value;
}

/// A floating value's bits, "nan" for any NaN.
template <typename F> std::string Bits(const unsigned char* in_bytes)
{
    // NaN is the one value unequal to itself, so its sign and payload never reach the comparison.
    const F value = Read<F>(in_bytes);
    if (value != value)
        return "nan";
    // The same bytes are read again as an unsigned integer of equal width and printed with two
    // digits per byte, 8 for float and 16 for double. Unlike a decimal text, this keeps 0 and -0
    // apart and needs no rounding.
    return OvrinTest::HexDigits(Read<std::conditional_t<4 == sizeof(F), std::uint32_t, std::uint64_t>>(in_bytes),
                                2 * static_cast<int>(sizeof(F)));
}

/// The SQL side of one conversion; unset fields keep the type's defaults (or what the last conversion set).
struct SqlSide
{
    // The callers fill this struct by position, with {} for a field not given, so the order of the
    // fields is part of its use: {TDW_SQL_NUMERIC, {}, precision, scale} leaves the length unset.
    TDWType type;
    std::optional<std::uint64_t> length = std::nullopt;
    std::optional<short> precision = std::nullopt;
    std::optional<short> scale = std::nullopt;
    std::optional<int> leadingPrecision = std::nullopt;
    std::optional<EncodingType> encoding = std::nullopt;
};

// Caches one source per C type and one target per SQL type. A setting made on a cached description
// stays there until another call replaces it, so a conversion that leaves a field out depends on
// the conversions before it.
class NumberParamVectorsTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// The application's bytes as the C type c (with the C scale and precision when given) through the table's
    /// builder and the frame into a value of the SQL side, described as the script writes it. The descriptions and
    /// holders are made once per type and reused.
    std::string Run(TDWType in_c, const std::string& in_bytes, std::optional<short> in_scale,
                    std::optional<short> in_precision, const SqlSide& in_sql, IConversionFlagsSource* in_flags)
    {
        // The cached source is refilled completely below except for scale and precision, which
        // keep their last value when the caller gives none.
        SqlCData& source = CSource(in_c);
        if (in_scale)
            source.GetMetadata()->SetScale(*in_scale);
        if (in_precision)
            source.GetMetadata()->SetPrecision(*in_precision);
        // The setter takes a non-const pointer, hence the cast. The caller's string lives until
        // Run returns and so outlasts the conversion.
        source.SetBuffer(const_cast<char*>(in_bytes.data()));
        source.SetOffset(0);
        source.SetDataLength(static_cast<std::int64_t>(in_bytes.size()));
        source.SetNull(false);
        // Bound by reference, so the setters below change the cached description itself and not a
        // copy.
        auto& [type, holder] = Target(in_sql.type);
        if (in_sql.length)
            type->SetLength(*in_sql.length);
        if (in_sql.precision)
            type->SetPrecision(*in_sql.precision);
        if (in_sql.scale)
            type->SetScale(*in_sql.scale);
        if (in_sql.leadingPrecision)
            type->SetIntervalPrecision(*in_sql.leadingPrecision);
        if (in_sql.encoding)
            type->SetEncoding(*in_sql.encoding);
        // Fixed-size targets are filled before each conversion so that Describe can tell a value
        // that was written from one left alone. A size of 0 skips this, and Describe makes the
        // same test.
        const std::uint32_t size = GetTDWImageSize(in_sql.type);
        if (size)
            std::memset(holder->GetBuffer(), FILL, size);
        // EXPECT is used since the fatal ASSERT macros only work in functions returning void. The
        // early return avoids calling a null builder, and its text then also shows up in the line
        // comparison.
        const CToSqlBuilderFunc builder = m_factory.GetCToSqlBuilder(in_c, in_sql.type);
        EXPECT_NE(nullptr, builder) << in_c << " to " << in_sql.type;
        if (!builder)
            return "no cell";
        // Built anew for each conversion and only after all settings are made, because the builder
        // is handed both descriptions.
        AutoPtr<ICToSqlConverter> converter = builder(*source.GetMetadata(), *type, in_flags);
        AutoPtr<ConversionResult> result(converter->Convert(source, *holder));
        return Describe(in_sql.type, *holder, result.Get());
    }

    /// The script's outcome of a value holder.
    static std::string Describe(TDWType in_type, SqlData& in_holder, const ConversionResult* in_result)
    {
        const std::string code = OvrinTest::ResultLetters(OvrinTest::DescribeResult(in_result));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: any code beginning with 22 counts as an error.
        const bool error = 0 == code.rfind("22", 0);
        const unsigned char* bytes = in_holder.GetBuffer();
        const std::uint32_t size = GetTDWImageSize(in_type);
        // True only if the type has a fixed size and each of its bytes still holds FILL.
        const bool untouched = size && std::all_of(bytes, bytes + size, [](unsigned char b) { return FILL == b; });
        std::string value;
        // The integer cases and BIT set value and go on to the last return, which handles the
        // untouched case. The others build their whole outcome and return at once.
        switch (in_type)
        {
        // The one-byte types are read as integers, and std::to_string promotes them to int, so 65
        // is printed as 65 and not as the letter A.
        case TDW_SQL_STINYINT:
            value = std::to_string(Read<std::int8_t>(bytes));
            break;
        case TDW_SQL_UTINYINT:
        case TDW_SQL_BIT:
            value = std::to_string(Read<std::uint8_t>(bytes));
            break;
        case TDW_SQL_SSMALLINT:
            value = std::to_string(Read<std::int16_t>(bytes));
            break;
        case TDW_SQL_USMALLINT:
            value = std::to_string(Read<std::uint16_t>(bytes));
            break;
        case TDW_SQL_SINTEGER:
            value = std::to_string(Read<std::int32_t>(bytes));
            break;
        case TDW_SQL_UINTEGER:
            value = std::to_string(Read<std::uint32_t>(bytes));
            break;
        case TDW_SQL_SBIGINT:
            value = std::to_string(Read<std::int64_t>(bytes));
            break;
        case TDW_SQL_UBIGINT:
            value = std::to_string(Read<std::uint64_t>(bytes));
            break;
        // Floating targets have no question mark or star for an error: their bits are always
        // shown, so an untouched REAL appears as the four fill bytes.
        case TDW_SQL_REAL:
            return Bits<float>(bytes) + ":" + code;
        case TDW_SQL_FLOAT:
        case TDW_SQL_DOUBLE:
            return Bits<double>(bytes) + ":" + code;
        case TDW_SQL_NUMERIC:
        case TDW_SQL_DECIMAL:
            // After an error the bytes are not interpreted as a number at all, and a star stands
            // in the outcome.
            return (error ? "*" : Read<TDWExactNumericType>(bytes).ToString(true)) + ":" + code;
        case TDW_SQL_INTERVAL_SECOND:
        {
            // The sign is taken as a raw byte, at offset 8 here and at offset 4 in the
            // single-field intervals, so that a leftover fill byte can be recognised. Each field
            // is tested on its own, so a partly written interval shows which parts were set.
            const TDWSecondInterval interval = Read<TDWSecondInterval>(bytes);
            return Sign(bytes[8]) + "/" + Field(interval.Second) + "/" + Field(interval.Fraction) + ":" + code;
        }
        case TDW_SQL_INTERVAL_DAY:
        case TDW_SQL_INTERVAL_HOUR:
        case TDW_SQL_INTERVAL_MINUTE:
        case TDW_SQL_INTERVAL_MONTH:
        case TDW_SQL_INTERVAL_YEAR:
            return Sign(bytes[4]) + "/" + Field(Read<TDWSingleFieldInterval>(bytes).Value) + ":" + code;
        default:
        {
            // Text: the characters, or the bytes in hexadecimal when wide, and the reported length.
            if (error)
                return "*:" + code;
            // GetLength says how many bytes to take from the buffer, while the number after the
            // slash is GetConvertedLength. Both are checked, as the text and the reported length
            // can differ.
            const std::string written(reinterpret_cast<const char*>(bytes), in_holder.GetLength());
            const std::string shown =
                IsWideCharacterSqlType(in_type) ? OvrinTest::Hex(written.data(), written.size()) : written;
            // Wide text is shown in hexadecimal, which keeps its zero bytes out of the line.
            return shown + "/" + std::to_string(in_holder.GetConvertedLength()) + ":" + code;
        }
        }
        // Both conditions are needed. A successful UTINYINT of 171 has exactly the fill byte and
        // must print as 171, and an error that did write something shows what it wrote.
        return (error && untouched ? "?" : value) + ":" + code;
    }

    // A sign byte of 171 cannot be told from the fill and also prints as a question mark.
    static std::string Sign(unsigned char in_byte) { return FILL == in_byte ? "?" : std::to_string(in_byte); }

    static std::string Field(std::uint32_t in_field)
    {
        // Four fill bytes read as one 32-bit number, 2880154539. That value is treated as not
        // written.
        return 0xABABABABu == in_field ? "?" : std::to_string(in_field);
    }

    /// The script's integer_line.
    std::string IntegerLine(OvrinTest::Rng& io_rng)
    {
        // Gives the codes 5 to 15. All draws of a line are made here in a fixed order before any
        // conversion, because moving, adding or dropping one would shift each later value away
        // from the script's.
        const TDWType c = static_cast<TDWType>(5 + io_rng.Below(11));
        const std::uint32_t width = GetTDWImageSize(c);
        // Lists the unsigned codes, so the plain and the explicitly signed types both count as
        // signed.
        const bool isSigned = TDW_C_UTINYINT != c && TDW_C_UBIGINT != c && TDW_C_USHORT != c && TDW_C_ULONG != c;
        // 128 bits hold the full range of both signed and unsigned 64-bit integers in one
        // variable.
        const __int128 value = OvrinTest::IntegerValue(io_rng, 8 * static_cast<int>(width), isSigned);
        // The draw of 0 to 8 becomes a scale of -3 to 5. It is cast to int first so that the
        // subtraction can go below zero.
        const short scale = static_cast<short>(static_cast<int>(io_rng.Below(9)) - 3);
        const short precision = static_cast<short>(io_rng.Below(25));
        const std::uint64_t length = io_rng.Below(25);
        const std::uint64_t flags = io_rng.Below(4);
        const std::uint64_t wideLength = io_rng.Below(25);
        const std::uint64_t kind = io_rng.Below(6);
        const int leading = static_cast<int>(io_rng.Below(10));

        // Takes the low bytes of the 128-bit value, which relies on a little-endian machine. With
        // a width of 2, the value -2 gives FE FF.
        const std::string bytes(reinterpret_cast<const char*>(&value), width);
        OvrinTest::NumericTextOptions options(flags & 1, flags & 2);
        // The C scale is passed on each call and the C precision on none, so the sources of the
        // integer types keep the precision they were made with.
        auto run = [&](const SqlSide& in_sql) { return Run(c, bytes, scale, {}, in_sql, &options); };
        std::ostringstream line;
        // The N conversion gives no scale and so uses the one its cached target holds. This works
        // because integer lines run before the numeric and approximate lines, which do set a scale
        // on that target.
        line << "I " << c << " " << OvrinTest::DecimalDigits(value) << " " << scale << " |" << Integers(run) << " | "
             << run({TDW_SQL_BIT}) << " | N " << precision << " " << run({TDW_SQL_NUMERIC, {}, precision}) << " | R "
             << run({TDW_SQL_REAL}) << " | D " << run({TDW_SQL_DOUBLE}) << " | C " << length << " " << Flags(flags)
             << " " << run({TDW_SQL_VARCHAR, length}) << " | W " << wideLength << " "
             << run({TDW_SQL_WVARCHAR, wideLength, {}, {}, {}, ENC_UTF_16LE}) << " | V " << INTERVAL_NAMES[kind] << " "
             << leading << " " << run({INTERVAL_TYPES[kind], {}, {}, {}, leading});
        return line.str();
    }

    /// The script's struct_magnitude.
    static unsigned __int128 StructMagnitude(OvrinTest::Rng& io_rng)
    {
        const std::uint64_t kind = io_rng.Below(5);
        if (0 == kind)
        {
            // The high half is drawn in a statement of its own, because the order in which the two
            // operands of | are evaluated is not fixed and the halves could otherwise change
            // places.
            const unsigned __int128 high = io_rng.Next();
            return high << 64 | io_rng.Next();
        }
        // Draws a digit count from 1 to 12 and then a value below that power of ten, which favours
        // short numbers. A count of 3 gives 0 to 999.
        if (1 == kind)
            return io_rng.Below(OvrinTest::PowerOfTen(1 + io_rng.Below(12)));
        if (2 == kind)
        {
            // The power runs from 1 to 128. Shifting a 128-bit value by 128 is undefined, so that
            // case is set to 0 by hand.
            const int power = 1 + static_cast<int>(io_rng.Below(128));
            // 2^128 wraps to 0, as the script's mask has it.
            const unsigned __int128 base = 128 == power ? 0 : static_cast<unsigned __int128>(1) << power;
            // Lands from two below to two above the power of two. Unsigned arithmetic wraps, so
            // base 0 with a draw of 0 gives 2^128 - 2.
            return base + io_rng.Below(5) - 2;
        }
        if (3 == kind)
        {
            // Builds 10^0 to 10^38, the largest power of ten that fits in 128 bits, and then moves
            // by -1, 0 or 1. The exponent is drawn once, when the loop starts.
            unsigned __int128 power = 1;
            for (std::uint64_t i = io_rng.Below(39); i > 0; --i)
                power *= 10;
            return power + io_rng.Below(3) - 1;
        }
        const unsigned __int128 fixed[] = {0, 1, 5, 12345, ~static_cast<unsigned __int128>(0)};
        return fixed[io_rng.Below(5)];
    }

    /// The script's numeric_line.
    std::string NumericLine(OvrinTest::Rng& io_rng)
    {
        // Choices 0 and 1 give sign 1, choice 2 gives 0 and choice 3 gives 2. Only choice 4 draws
        // again, for an arbitrary byte, so the number of draws varies and the branches must stay
        // as they are.
        const std::uint64_t choice = io_rng.Below(5);
        const unsigned sign = choice < 4 ? (choice < 2    ? 1
                                            : choice == 2 ? 0
                                                          : 2)
                                         : static_cast<unsigned>(io_rng.Below(256));
        const unsigned __int128 magnitude = StructMagnitude(io_rng);
        // Yields -6 to 39, so negative scales and scales beyond 38 digits both occur.
        const short cScale = static_cast<short>(static_cast<int>(io_rng.Below(46)) - 6);
        // Half of the lines use 38, the others 1 to 40.
        const short cPrecision = io_rng.Below(2) ? 38 : static_cast<short>(1 + io_rng.Below(40));
        const short precision = static_cast<short>(io_rng.Below(42));
        // Three lines in four take a scale from 0 to 44, the rest one from 90 to 129. The first
        // draw only selects the range.
        const short scale =
            io_rng.Below(4) ? static_cast<short>(io_rng.Below(45)) : static_cast<short>(90 + io_rng.Below(40));
        const std::uint64_t length = io_rng.Below(140);
        const std::uint64_t flags = io_rng.Below(4);
        const std::uint64_t wideLength = io_rng.Below(140);
        const std::uint64_t kind = io_rng.Below(6);
        const int leading = static_cast<int>(io_rng.Below(10));
        const short fraction = static_cast<short>(io_rng.Below(10));

        SQL_NUMERIC_STRUCT numeric;
        numeric.precision = 5; // neither byte is read
        numeric.scale = 2;
        numeric.sign = static_cast<SQLCHAR>(sign);
        // Stores the magnitude with the least significant byte first, whatever the byte order of
        // the machine. 12345 is 0x3039, so val[0] is 0x39 and val[1] is 0x30.
        for (int i = 0; i < 16; ++i)
            numeric.val[i] = static_cast<SQLCHAR>(magnitude >> (8 * i));
        const std::string bytes = OvrinTest::ValueBytes(numeric);
        OvrinTest::NumericTextOptions options(flags & 1, flags & 2);
        // The scale and precision of the C side go in through the description, separately from the
        // struct's own bytes.
        auto run = [&](const SqlSide& in_sql)
        { return Run(TDW_C_NUMERIC, bytes, cScale, cPrecision, in_sql, &options); };
        std::ostringstream line;
        // In the interval conversion the precision position carries the fraction digits, and the
        // last position the leading precision. NUMERIC and DECIMAL get the same settings but have
        // separate cached targets.
        line << "N " << sign << " " << OvrinTest::HexDigits(magnitude) << " " << cScale << " " << cPrecision
             << " | NUM " << precision << " " << scale << " " << run({TDW_SQL_NUMERIC, {}, precision, scale})
             << " | DEC " << run({TDW_SQL_DECIMAL, {}, precision, scale}) << " |" << Integers(run) << " | "
             << run({TDW_SQL_BIT}) << " | R " << run({TDW_SQL_REAL}) << " | D " << run({TDW_SQL_DOUBLE}) << " | C "
             << length << " " << Flags(flags) << " " << run({TDW_SQL_VARCHAR, length}) << " | W " << wideLength << " "
             << run({TDW_SQL_WVARCHAR, wideLength, {}, {}, {}, ENC_UTF_16LE}) << " | V " << INTERVAL_NAMES[kind] << " "
             << leading << " " << fraction << " " << run({INTERVAL_TYPES[kind], {}, fraction, {}, leading});
        return line.str();
    }

    /// The script's approx_line.
    std::string ApproximateLine(OvrinTest::Rng& io_rng)
    {
        // The first part says whether the bits are those of a float or of a double. For a float
        // only the low four bytes are used below.
        const auto [real, bits] = OvrinTest::ApproximateBits(io_rng);
        const short precision = static_cast<short>(io_rng.Below(42));
        const short scale = static_cast<short>(io_rng.Below(40));
        const std::uint64_t length = io_rng.Below(28);
        const std::uint64_t wideLength = io_rng.Below(28);
        const std::uint64_t kind = io_rng.Below(6);
        const int leading = static_cast<int>(io_rng.Below(10));
        const short fraction = static_cast<short>(io_rng.Below(10));

        const TDWType c = real ? TDW_C_FLOAT : TDW_C_DOUBLE;
        const std::string bytes(reinterpret_cast<const char*>(&bits), real ? 4 : 8);
        // No flag source is passed here, which is why these lines print no flag letters before
        // their text outcomes.
        auto run = [&](const SqlSide& in_sql) { return Run(c, bytes, {}, {}, in_sql, nullptr); };
        std::ostringstream line;
        // Precision and scale are given for NUMERIC, and fraction and leading precision for the
        // interval, so nothing left in the shared targets by the numeric lines has an effect.
        line << "A " << (real ? "R " : "D ") << OvrinTest::HexDigits(bits) << " |" << Integers(run) << " | "
             << run({TDW_SQL_BIT}) << " | R " << run({TDW_SQL_REAL}) << " | D " << run({TDW_SQL_DOUBLE}) << " | N "
             << precision << " " << scale << " " << run({TDW_SQL_NUMERIC, {}, precision, scale}) << " | C " << length
             << " " << run({TDW_SQL_VARCHAR, length}) << " | W " << wideLength << " "
             << run({TDW_SQL_WVARCHAR, wideLength, {}, {}, {}, ENC_UTF_16LE}) << " | V " << INTERVAL_NAMES[kind] << " "
             << leading << " " << fraction << " " << run({INTERVAL_TYPES[kind], {}, fraction, {}, leading});
        return line.str();
    }

    // The template parameter hides the member function Run and stands for the caller's lambda,
    // which already holds the source value.
    template <typename Run> static std::string Integers(Run& io_run)
    {
        std::string outcomes;
        // Walks the type codes by number, so the integer types must stay consecutive from STINYINT
        // to UBIGINT. Each outcome brings its own leading space, and the callers therefore write
        // the bar before it without one.
        for (int s = TDW_SQL_STINYINT; s <= TDW_SQL_UBIGINT; ++s)
            outcomes += " " + io_run(SqlSide{static_cast<TDWType>(s)});
        return outcomes;
    }

    // Bit 0 gives k and bit 1 gives t, in the order of the two NumericTextOptions arguments: 2
    // becomes "-t". The edge list spells its last field the same way.
    static std::string Flags(std::uint64_t in_flags)
    {
        return std::string(in_flags & 1 ? "k" : "-") + (in_flags & 2 ? "t" : "-");
    }

    SqlCData& CSource(TDWType in_c)
    {
        // operator[] inserts a null pointer for a new type, which the test below then fills.
        // References into a std::map survive later insertions, so the returned one stays valid
        // until the map is cleared.
        std::unique_ptr<SqlCData>& source = m_sources[in_c];
        if (!source)
        {
            source = std::make_unique<SqlCData>(m_cFactory, TypeConversionInfo::GetSqlTypeForTDWType(in_c));
            source->GetMetadata()->SetTDWType(in_c); // plain TINYINT, SHORT and LONG have no code of their own
        }
        return *source;
    }

    std::pair<AutoPtr<SqlTypeMetadata>, AutoPtr<SqlData>>& Target(TDWType in_type)
    {
        auto found = m_targets.find(in_type);
        if (found == m_targets.end())
        {
            AutoPtr<SqlTypeMetadata> type = m_sqlFactory.CreateNewSqlTypeMetadata(OvrinTest::SqlTypeCode(in_type),
                                                                                  IsUnsignedIntegerSqlType(in_type));
            // The holder is made once, before Run applies a length or precision. Later settings
            // change only the description, and the holder is kept.
            AutoPtr<SqlData> holder = MakeTarget(*type, 1);
            found = m_targets.emplace(in_type, std::make_pair(std::move(type), std::move(holder))).first;
        }
        return found->second;
    }

    // Constructed with the fixture and so before the test body. Each test first asserts that it
    // took effect, since otherwise it would pass without trying the decimal comma.
    const OvrinTest::EnvironmentLocale m_locale; // the environment's (LC_ALL), as an application would set it
    // GoogleTest makes a new fixture object for each test, so neither cache carries settings from
    // one test to the other.
    std::map<TDWType, std::unique_ptr<SqlCData>> m_sources;
    std::map<TDWType, std::pair<AutoPtr<SqlTypeMetadata>, AutoPtr<SqlData>>> m_targets;
};

// Splits at any run of white space and never yields an empty field, which is why the vectors write
// a dash for a value not given.
std::vector<std::string> Fields(const std::string& in_text)
{
    std::vector<std::string> fields;
    std::istringstream stream(in_text);
    std::string field;
    while (stream >> field)
        fields.push_back(field);
    return fields;
}

TEST_F(NumberParamVectorsTest, EdgeListsAgreeWithTheReferenceModels)
{
    ASSERT_TRUE(m_locale.IsSet()) << "the environment's locale is not installed or not in force";
    std::ifstream in(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/number_param_vectors.txt"));
    ASSERT_TRUE(in) << "vectors/number_param_vectors.txt";
    std::string line;
    int count = 0;
    while (std::getline(in, line))
    {
        // Only lines starting with X are edge cases; the others in the file are passed over here.
        if (0 != line.rfind("X ", 0))
            continue;
        // The first bar separates the inputs from the expected outcome. The second argument of
        // substr is a length: with the bar at 30, 28 characters from position 2 reach exactly up
        // to it.
        const std::size_t bar = line.find(" | ");
        const std::vector<std::string> f = Fields(line.substr(2, bar - 2));
        ASSERT_EQ(11u, f.size()) << line;
        auto given = [&](std::size_t in_index) { return "-" != f[in_index]; };
        const TDWType c = static_cast<TDWType>(std::stoi(f[0]));
        // A dash stands for no bytes at all, so the source then has a data length of 0.
        const std::string bytes = given(1) ? OvrinTest::Bytes(f[1]) : std::string();
        SqlSide sql{static_cast<TDWType>(std::stoi(f[4]))};
        if (given(5))
            sql.length = std::stoull(f[5]);
        if (given(6))
            sql.precision = static_cast<short>(std::stoi(f[6]));
        if (given(7))
            sql.scale = static_cast<short>(std::stoi(f[7]));
        if (given(8))
            sql.leadingPrecision = std::stoi(f[8]);
        if (given(9))
            sql.encoding = static_cast<EncodingType>(std::stoi(f[9]));
        OvrinTest::NumericTextOptions options('k' == f[10][0], 't' == f[10][1]);
        // Fresh descriptions for each edge: what is not given keeps the defaults.
        m_sources.clear();
        m_targets.clear();
        const std::optional<short> scale =
            given(2) ? std::optional<short>(static_cast<short>(std::stoi(f[2]))) : std::nullopt;
        const std::optional<short> precision =
            given(3) ? std::optional<short>(static_cast<short>(std::stoi(f[3]))) : std::nullopt;
        EXPECT_EQ(line.substr(bar + 3), Run(c, bytes, scale, precision, sql, &options)) << line;
        ++count;
    }
    // Without this check, a file holding no edge lines would pass, as the loop would compare
    // nothing.
    EXPECT_GT(count, 400);
}

TEST_F(NumberParamVectorsTest, RandomValuesAgreeWithTheReferenceModels)
{
    ASSERT_TRUE(m_locale.IsSet()) << "the environment's locale is not installed or not in force";
    const OvrinTest::VectorFile file(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/number_param_vectors.txt"));
    ASSERT_TRUE(file.loaded) << "vectors/number_param_vectors.txt";
    OvrinTest::Rng rng(NUMBER_PARAM_SEED);
    const std::string report = OvrinTest::CompareWithVectors(file, INTEGER_COUNT + NUMERIC_COUNT + APPROXIMATE_COUNT,
                                                             50, "gen_number_param_vectors.py",
                                                             [&](std::size_t in_index)
                                                             {
                                                                 // The index only selects the family: 0 to 99999
                                                                 // integers, 100000 to 199999 numeric structures, and
                                                                 // floating values from 200000. The values come from
                                                                 // the shared generator, so the lines must be asked
                                                                 // for once each and in ascending order.
                                                                 if (in_index < INTEGER_COUNT)
                                                                     return IntegerLine(rng);
                                                                 if (in_index < INTEGER_COUNT + NUMERIC_COUNT)
                                                                     return NumericLine(rng);
                                                                 return ApproximateLine(rng);
                                                             });
    EXPECT_EQ("", report);
}
} // namespace NumberParamVectorsCases
