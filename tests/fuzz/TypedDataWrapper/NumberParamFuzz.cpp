// Fuzz target: arbitrary application values of the numeric C types (the eleven integers, every FLOAT and DOUBLE bit
// pattern, numeric structures with any bytes) with fuzzed C scales and precisions, SQL lengths, precisions, scales,
// leading precisions, encodings and text options through every cell of their rows of the C-to-SQL table. Each cell
// runs through the factory's builder and the converter frame: nothing is thrown, only the results the cell can give
// come back, a fixed-size target keeps its size and a refused integer, BIT or interval target stays as it was, text
// holds only the characters of numbers within the SQL length, and what is stored without a result reads back (the
// integers as themselves, the floating values truncated, widened or copied).
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ConversionFunctors/CApproxNumToSqlFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/CToSqlConverterMatrix.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "ConversionFuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
using namespace Ovrin::Support;

constexpr unsigned char FILL = 0xA5;    // what a fixed-size target holds before each conversion
constexpr std::size_t VALUE_BYTES = 19; // the largest source image, the numeric structure
constexpr int FIRST_ROW = TDW_C_NUMERIC;
constexpr int LAST_ROW = TDW_C_DOUBLE;

/// The cells of the numeric parameter rows, in row order.
std::vector<std::pair<TDWType, TDWType>> Cells()
{
    std::vector<std::pair<TDWType, TDWType>> cells;
    for (int c = FIRST_ROW; c <= LAST_ROW; ++c)
    {
        for (int s = TDW_FIRST_SQL_TYPE; s <= TDW_LAST_SQL_TYPE; ++s)
        {
            if (C_TO_SQL_EMPTY != C_TO_SQL_MATRIX.cells[c][s])
                cells.emplace_back(static_cast<TDWType>(c), static_cast<TDWType>(s));
        }
    }
    return cells;
}

constexpr int CELL_COUNT = C_TO_SQL_MATRIX.CountRows(FIRST_ROW, LAST_ROW);
static_assert(364 == CELL_COUNT, "the 364 cells of the numeric parameter rows");

/// The answers of the two text options.
struct TextOptions : IConversionFlagsSource
{
    bool keepLeadingZero = false;
    bool truncateZero = false;
    bool ShouldNumericToStringKeepLeadingZero() const override { return keepLeadingZero; }
    bool ShouldNumericToStringTruncateZero() const override { return truncateZero; }
    bool IsPaddingIntervalLeadingField() const override { return false; }
    bool IsKeepTimestampZeroFraction() const override { return false; }
    bool IsKeepTimeZeroFraction() const override { return false; }
};

/// The fuzzed descriptions and value of one input.
struct Input
{
    std::int16_t cScale;
    std::int16_t cPrecision;
    std::uint64_t length;   // characters of the text targets
    std::int16_t precision; // of NUMERIC and DECIMAL
    std::int16_t scale;     // of NUMERIC and DECIMAL
    std::int32_t leading;   // leading precision of the intervals
    std::int16_t fraction;  // fractional-seconds precision of SECOND
    EncodingType encoding;  // of the wide text targets
    TextOptions* options;   // the text options
    const unsigned char* value;
};

bool IsFloatingSource(TDWType in_c)
{
    return TDW_C_FLOAT == in_c || TDW_C_DOUBLE == in_c;
}

/// The source value as a double (a FLOAT widened), for the floating sources.
double FloatingValue(TDWType in_c, const unsigned char* in_value)
{
    if (TDW_C_FLOAT == in_c)
    {
        float single;
        std::memcpy(&single, in_value, sizeof single);
        return single;
    }
    double value;
    std::memcpy(&value, in_value, sizeof value);
    return value;
}

/// The source value of an integer source, read with its width and signedness.
__int128 IntegerValue(TDWType in_c, const unsigned char* in_value)
{
    switch (in_c)
    {
    case TDW_C_STINYINT:
    case TDW_C_TINYINT:
        return static_cast<std::int8_t>(in_value[0]);
    case TDW_C_UTINYINT:
        return in_value[0];
    default:
        break;
    }
    const std::uint32_t width = GetTDWImageSize(in_c);
    std::uint64_t bits = 0;
    std::memcpy(&bits, in_value, width);
    const bool isSigned = TDW_C_USHORT != in_c && TDW_C_ULONG != in_c && TDW_C_UBIGINT != in_c;
    if (isSigned && width < 8 && (bits >> (8 * width - 1)))
        return static_cast<__int128>(bits) - (static_cast<__int128>(1) << (8 * width));
    return isSigned ? static_cast<__int128>(static_cast<std::int64_t>(bits)) : static_cast<__int128>(bits);
}

/// The integer a target of type S holds.
__int128 StoredInteger(TDWType in_s, const unsigned char* in_bytes)
{
    const std::uint32_t width = GetTDWImageSize(in_s);
    std::uint64_t bits = 0;
    std::memcpy(&bits, in_bytes, width);
    if (IsSignedIntegerSqlType(in_s) && width < 8 && (bits >> (8 * width - 1)))
        return static_cast<__int128>(bits) - (static_cast<__int128>(1) << (8 * width));
    return IsSignedIntegerSqlType(in_s) ? static_cast<__int128>(static_cast<std::int64_t>(bits))
                                        : static_cast<__int128>(bits);
}

/// Whether the result is one the cell (C, S) can give.
bool Expected(TDWType in_c, TDWType in_s, const ConversionResult* in_result)
{
    if (!in_result)
        return true;
    const ConversionState state = in_result->GetConversionState();
    const bool floating = IsFloatingSource(in_c);
    if (IsIntegerSqlType(in_s) || IsApproximateSqlType(in_s))
        return CONV_NUMERIC_OUT_OF_RANGE == state;
    // BIT and the character types: 22001 for a number the bit or the text would cut (into BIT from an integer only
    // at a C scale); 22003 beyond a bit's range, and for a failed widening of wide text.
    if (TDW_SQL_BIT == in_s || IsCharacterSqlType(in_s))
        return CONV_NUMERIC_OUT_OF_RANGE == state || CONV_STRING_TRUNCATION_ERR == state;
    if (TDW_SQL_NUMERIC == in_s || TDW_SQL_DECIMAL == in_s)
        return CONV_NUMERIC_OUT_OF_RANGE == state || (floating && CONV_FRACTIONAL_TRUNCATION == state);
    return CONV_INTERVAL_FIELD_OVERFLOW == state || CONV_FRACTIONAL_TRUNCATION == state;
}

/// The characters of the text in a target of type S: one per byte, or one per code unit of the encoding with the
/// other bytes zero.
std::string TextOf(TDWType in_s, EncodingType in_encoding, const unsigned char* in_bytes, std::size_t in_length)
{
    if (!IsWideCharacterSqlType(in_s))
        return std::string(reinterpret_cast<const char*>(in_bytes), in_length);
    const std::size_t unit = ENC_UTF_16LE == in_encoding || ENC_UTF_16BE == in_encoding   ? 2
                             : ENC_UTF_32LE == in_encoding || ENC_UTF_32BE == in_encoding ? 4
                                                                                          : 1;
    const bool bigEndian = ENC_UTF_16BE == in_encoding || ENC_UTF_32BE == in_encoding;
    OvrinFuzz::Require(0 == in_length % unit, "whole code units");
    std::string text;
    for (std::size_t at = 0; at < in_length; at += unit)
    {
        const std::size_t low = bigEndian ? at + unit - 1 : at;
        for (std::size_t b = at; b < at + unit; ++b)
            OvrinFuzz::Require(b == low || 0 == in_bytes[b], "an ASCII character per code unit");
        text.push_back(static_cast<char>(in_bytes[low]));
    }
    return text;
}

/// Text targets: the characters of a number (exact text: digits, sign and point; floating text also the exponent
/// form and the special words), within the SQL length.
void CheckText(TDWType in_c, TDWType in_s, const Input& in_input, SqlData& in_target)
{
    const std::string text = TextOf(in_s, in_input.encoding, in_target.GetBuffer(), in_target.GetLength());
    OvrinFuzz::Require(text.size() <= in_input.length, "text within the SQL length");
    const std::string_view allowed = IsFloatingSource(in_c) ? "0123456789-.e+INFTYNa" : "0123456789-.";
    for (char character : text)
        OvrinFuzz::Require(std::string_view::npos != allowed.find(character), "the characters of a number");
}

/// What a fixed-size target holds after a conversion without a result: integers read back, floating values truncate
/// into the integers and copy or widen into FLOAT and DOUBLE, BIT is 0 or 1, interval fields stay in their range.
void CheckStored(TDWType in_c, TDWType in_s, const unsigned char* in_value, const unsigned char* in_stored)
{
    if (TDW_SQL_BIT == in_s)
        OvrinFuzz::Require(in_stored[0] <= 1, "a bit is 0 or 1");
    if (IsSingleFieldIntervalSqlType(in_s))
    {
        TDWSingleFieldInterval field;
        std::memcpy(&field, in_stored, sizeof field);
        OvrinFuzz::Require(field.Value <= 999999999, "a field within the interval limit");
        if (TDW_SQL_INTERVAL_SECOND == in_s)
        {
            TDWSecondInterval second;
            std::memcpy(&second, in_stored, sizeof second);
            OvrinFuzz::Require(second.Fraction < 1000000000, "a fraction of at most nine digits");
        }
    }
    if (IsCIntegerType(in_c) && IsIntegerSqlType(in_s))
    {
        const __int128 value = IntegerValue(in_c, in_value);
        const __int128 stored = StoredInteger(in_s, in_stored);
        if (TDW_C_TINYINT == in_c)
        {
            // Sign-extended, unchecked: the low bits of the value.
            const std::uint32_t bits = 8 * GetTDWImageSize(in_s);
            const unsigned __int128 mask = (static_cast<unsigned __int128>(1) << bits) - 1;
            OvrinFuzz::Require((static_cast<unsigned __int128>(value) & mask) ==
                                   (static_cast<unsigned __int128>(stored) & mask),
                               "the byte sign-extended");
        }
        else
        {
            OvrinFuzz::Require(value == stored, "the integer reads back");
        }
    }
    if (IsFloatingSource(in_c))
    {
        const double value = FloatingValue(in_c, in_value);
        if (IsIntegerSqlType(in_s))
            OvrinFuzz::Require(static_cast<long double>(StoredInteger(in_s, in_stored)) ==
                                   std::trunc(static_cast<long double>(value)),
                               "the value truncated");
        if (TDW_SQL_FLOAT == in_s || TDW_SQL_DOUBLE == in_s)
        {
            double stored;
            std::memcpy(&stored, in_stored, sizeof stored);
            OvrinFuzz::Require(std::isnan(value) ? std::isnan(stored)
                                                 : 0 == std::memcmp(&stored, &value, sizeof stored),
                               "the value copied or widened");
            if (TDW_C_DOUBLE == in_c)
                OvrinFuzz::Require(0 == std::memcmp(in_stored, in_value, sizeof stored), "the bytes copied");
        }
    }
}

class Harness
{
public:
    Harness() : m_sqlFactory(ENC_UTF_8, ENC_UTF_16LE), m_cells(Cells())
    {
        OvrinFuzz::Require(CELL_COUNT == static_cast<int>(m_cells.size()), "every cell listed");
    }

    const std::vector<std::pair<TDWType, TDWType>>& GetCells() const { return m_cells; }

    void Run(TDWType in_c, TDWType in_s, const Input& in_input)
    {
        const bool isUnsigned = IsUnsignedIntegerSqlType(in_s);
        const IntervalKindTraits* kind = GetIntervalKindForTDWType(in_s);
        AutoPtr<SqlTypeMetadata> type = m_sqlFactory.CreateNewSqlTypeMetadata(
            kind ? kind->odbcCode : TypeConversionInfo::GetSqlTypeForTDWType(in_s), isUnsigned);
        if (IsCharacterSqlType(in_s))
            type->SetLength(in_input.length);
        if (IsWideCharacterSqlType(in_s))
            type->SetEncoding(in_input.encoding);
        if (TDW_SQL_NUMERIC == in_s || TDW_SQL_DECIMAL == in_s)
        {
            type->SetPrecision(in_input.precision);
            type->SetScale(in_input.scale);
        }
        if (kind)
        {
            type->SetPrecision(in_input.fraction);
            type->SetIntervalPrecision(in_input.leading);
        }
        AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
        if (IsCharacterSqlType(in_s))
            target->SetLength(
                VALUE_BYTES); // as the ODBC layer sizes a text value from the source; the frame resizes it
        const std::uint32_t size = GetTDWImageSize(in_s);
        if (size)
            std::memset(target->GetBuffer(), FILL, size);

        SqlCData source(m_cFactory, TypeConversionInfo::GetSqlTypeForTDWType(in_c));
        source.GetMetadata()->SetTDWType(in_c); // plain TINYINT, SHORT and LONG have no code of their own
        source.GetMetadata()->SetScale(in_input.cScale);
        source.GetMetadata()->SetPrecision(in_input.cPrecision);
        unsigned char value[VALUE_BYTES];
        std::memcpy(value, in_input.value, VALUE_BYTES);
        source.SetBuffer(value);
        source.SetDataLength(GetTDWImageSize(in_c));

        const CToSqlBuilderFunc builder = m_factory.GetCToSqlBuilder(in_c, in_s);
        OvrinFuzz::Require(nullptr != builder, "every cell of the matrix is filled");
        AutoPtr<ConversionResult> result;
        try
        {
            AutoPtr<ICToSqlConverter> converter = builder(*source.GetMetadata(), *type, in_input.options);
            result = AutoPtr<ConversionResult>(converter->Convert(source, *target));
        }
        catch (...)
        {
            OvrinFuzz::Require(false, "nothing thrown");
        }
        OvrinFuzz::Require(Expected(in_c, in_s, result.Get()), "an expected result");
        OvrinFuzz::Require(!target->IsNull(), "a value is not NULL");
        const bool error = result.Get() && CONV_FRACTIONAL_TRUNCATION != result->GetConversionState() &&
                           CONV_STRING_TRUNCATION != result->GetConversionState();
        if (IsCharacterSqlType(in_s))
        {
            if (!error)
                CheckText(in_c, in_s, in_input, *target);
            return;
        }
        OvrinFuzz::Require(size == target->GetLength(), "a fixed-size target keeps its size");
        const unsigned char* stored = target->GetBuffer();
        const bool untouched = std::all_of(stored, stored + size, [](unsigned char b) { return FILL == b; });
        const bool nan = IsFloatingSource(in_c) && std::isnan(FloatingValue(in_c, value));
        if (nan && (IsIntegerSqlType(in_s) || TDW_SQL_BIT == in_s || kind))
        {
            OvrinFuzz::Require(error && CONV_OVERFLOW_UNKNOWN == result->GetOverflowSpecifier(),
                               "a NaN is refused as invalid");
            OvrinFuzz::Require(untouched, "nothing written for a NaN");
        }
        if (error && (IsIntegerSqlType(in_s) || TDW_SQL_BIT == in_s))
            OvrinFuzz::Require(untouched, "a refused integer or bit is not written");
        if (!result.Get())
            CheckStored(in_c, in_s, value, stored);
    }

private:
    SqlTypeMetadataFactory m_sqlFactory;
    SqlCTypeMetadataFactory m_cFactory;
    SqlDataFactory m_dataFactory;
    SqlConverterFactory m_factory;
    std::vector<std::pair<TDWType, TDWType>> m_cells;
};
} // namespace

// Input: [0..1] cell selector (one of the 364 cells, or every cell from 364 up), [2] C scale (signed), [3] C
// precision (signed), [4] SQL length, [5] NUMERIC and DECIMAL precision, [6] their scale (below 128 up to 44, else
// 90 to 129), [7] leading (low nibble) and fractional-seconds (high nibble) precisions, [8] the text options (bits 0
// and 1) and the wide encoding (bits 2-4), then the value: up to 19 bytes of the source image (zero-filled).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeConversionsOnce();
    OvrinFuzz::InitializeTypeUtilitiesOnce();
    if (in_size < 9)
        return 0;
    static Harness s_harness;
    static TextOptions s_options;
    static const EncodingType ENCODINGS[] = {ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE, ENC_UTF_32BE, ENC_UTF_8};
    s_options.keepLeadingZero = 0 != (in_data[8] & 1);
    s_options.truncateZero = 0 != (in_data[8] & 2);
    unsigned char value[VALUE_BYTES] = {};
    std::memcpy(value, in_data + 9, std::min<std::size_t>(in_size - 9, VALUE_BYTES));
    const Input input{static_cast<std::int8_t>(in_data[2]),
                      static_cast<std::int8_t>(in_data[3]),
                      in_data[4] % 160u,
                      static_cast<std::int16_t>(in_data[5] % 42),
                      static_cast<std::int16_t>(in_data[6] < 128 ? in_data[6] % 45 : 90 + in_data[6] % 40),
                      (in_data[7] & 15) % 10,
                      static_cast<std::int16_t>((in_data[7] >> 4) % 10),
                      ENCODINGS[((in_data[8] >> 2) & 7) % 5],
                      &s_options,
                      value};
    const std::size_t selector = in_data[0] | (in_data[1] << 8);
    const auto& cells = s_harness.GetCells();
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
    {
        if (selector < cells.size() && selector != cell)
            continue;
        s_harness.Run(cells[cell].first, cells[cell].second, input);
    }
    return 0;
}
