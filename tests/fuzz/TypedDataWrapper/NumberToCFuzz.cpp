// Fuzz target: arbitrary numeric values (every REAL and DOUBLE bit pattern, every integer, exact values of any
// magnitude and scale), precisions, flags, encodings and buffer capacities through every cell of the NUMERIC to DOUBLE
// rows of the SQL-to-C table. Each cell runs through its converter into a heap buffer of exactly the capacity
// (AddressSanitizer sees any write past it, and guard bytes in plain builds) and as direct functor calls with a buffer
// of the same capacity and without one: nothing is thrown, at most one result is posted and only of the kinds the cell
// can give, the converter returns the functor's result, stores its length and writes the same bytes, and a value that
// converts without a result reads back as the source value.
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "TypedDataWrapper/Conversions/SqlToCConverterMatrix.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "ConversionFuzzSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
using namespace Ovrin::Support;

constexpr std::size_t GUARD = 16;
constexpr unsigned char FILL = 0xA5;

/// The fuzzed C description and value of one input.
struct Input
{
    std::int16_t precision;
    std::int16_t scale;
    std::int32_t leadingPrecision;
    EncodingType encoding;
    std::int64_t octetLength; // of the variable-length C types
    IConversionFlagsSource* flags;
    const unsigned char* value; // the source's value image

    /// Gives a C description of the type C these settings.
    void Describe(SqlCTypeMetadata& io_target, TDWType in_type) const
    {
        io_target.SetTDWType(in_type);
        io_target.SetPrecision(precision);
        io_target.SetScale(scale);
        io_target.SetIntervalPrecision(leadingPrecision);
        io_target.SetEncoding(encoding);
        io_target.SetOctetLength(octetLength);
    }
};

/// Records the results of one run and checks that they are of the kinds the cell (S, C) can give.
template <TDWType S, TDWType C> class Results : public IConversionListener
{
public:
    void Post(const ConversionResult& in_result) override
    {
        const ConversionState state = in_result.GetConversionState();
        const bool exactText = (TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S) && (TDW_C_CHAR == C || TDW_C_WCHAR == C);
        // An exact number (NUMERIC, DECIMAL, an integer) into a multi-field interval: 07006, no such conversion.
        const bool exactSource = TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S || IsIntegerSqlType(S);
        const bool multiField = IsCIntervalType(C) && !IsCSingleFieldIntervalType(C);
        const bool expected =
            CONV_NUMERIC_OUT_OF_RANGE == state || CONV_FRACTIONAL_TRUNCATION == state ||
            (CONV_INTERVAL_FIELD_OVERFLOW == state && IsCIntervalType(C) && !(exactSource && multiField)) ||
            (CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION == state && exactSource && multiField) ||
            (CONV_STRING_TRUNCATION == state && exactText);
        OvrinFuzz::Require(expected, "an expected result");
        OvrinFuzz::Require(0 == count, "at most one result");
        ++count;
        last = state;
    }

    int count = 0;
    ConversionState last = CONV_LOGIC_ERROR;
};

/// A buffer of exactly in_capacity bytes with guard bytes after it.
class GuardedTarget
{
public:
    explicit GuardedTarget(std::size_t in_capacity)
        : m_capacity(in_capacity), m_bytes(new unsigned char[in_capacity + GUARD])
    {
        std::memset(m_bytes.get(), FILL, in_capacity + GUARD);
    }

    unsigned char* Data() { return m_bytes.get(); }

    std::vector<unsigned char> Contents() const
    {
        for (std::size_t i = m_capacity; i < m_capacity + GUARD; ++i)
            OvrinFuzz::Require(FILL == m_bytes[i], "nothing written past the capacity");
        return std::vector<unsigned char>(m_bytes.get(), m_bytes.get() + m_capacity);
    }

private:
    std::size_t m_capacity;
    std::unique_ptr<unsigned char[]> m_bytes;
};

/// Whether a C integer holds exactly the source value (an integer or a floating value with no fraction).
template <typename Stored, typename Value> bool HoldsValue(const std::vector<unsigned char>& in_bytes, Value in_value)
{
    Stored stored;
    std::memcpy(&stored, in_bytes.data(), sizeof stored);
    if constexpr (std::is_integral_v<Value>)
        return std::cmp_equal(stored, in_value);
    else
        return static_cast<Value>(stored) == in_value;
}

/// A value that converted without a result reads back: integers and whole floating values into the C integers.
template <TDWType S, TDWType C>
void CheckReadBack(const unsigned char* in_value, const std::vector<unsigned char>& in_bytes)
{
    if constexpr (IsCIntegerType(C) && (IsIntegerSqlType(S) || IsApproximateSqlType(S)) &&
                  !(TDW_SQL_UTINYINT == S && TDW_C_TINYINT == C))
    {
        if constexpr (IsIntegerSqlType(S))
        {
            SqlIntegerType<S> value;
            std::memcpy(&value, in_value, sizeof value);
            OvrinFuzz::Require(HoldsValue<CIntegerType<C>>(in_bytes, value), "the integer reads back");
        }
        else
        {
            SqlApproximateType<S> value;
            std::memcpy(&value, in_value, sizeof value);
            if (value == std::trunc(value))
                OvrinFuzz::Require(HoldsValue<CIntegerType<C>>(in_bytes, value), "the whole value reads back");
        }
    }
}

template <TDWType S, TDWType C> void RunCell(const Input& in_input)
{
    typedef SqlToCFunctor<S, C> Functor;
    static SqlTypeMetadataFactory s_sqlFactory(ENC_UTF_8, ENC_UTF_16LE);
    static SqlCTypeMetadataFactory s_cFactory;
    static SqlDataFactory s_dataFactory;
    constexpr bool isUnsigned = IsUnsignedIntegerSqlType(S);
    AutoPtr<SqlTypeMetadata> sourceType =
        s_sqlFactory.CreateNewSqlTypeMetadata(TypeConversionInfo::GetSqlTypeForTDWType(S), isUnsigned);
    AutoPtr<SqlData> source = s_dataFactory.CreateNewSqlData(*sourceType);
    source->SetNull(false);
    std::memcpy(source->GetBuffer(), in_input.value, GetTDWImageSize(S));
    SqlCData target(s_cFactory, TypeConversionInfo::GetSqlTypeForTDWType(C));
    in_input.Describe(*target.GetMetadata(), C);
    const std::int64_t bufferLength = target.GetMetadata()->GetBufferLength();
    const std::size_t capacity = static_cast<std::size_t>(std::max<std::int64_t>(bufferLength, 0));

    // Through the converter, as SQLGetData converts a cell.
    AutoPtr<ISqlToCConverter> converter =
        QelSqlToCDefaultBuilder<S, C>::Builder(*sourceType, *target.GetMetadata(), in_input.flags);
    GuardedTarget converted(capacity);
    target.SetBuffer(converted.Data());
    target.SetBufferValid(true);
    AutoPtr<ConversionResult> result;
    try
    {
        result = AutoPtr<ConversionResult>(converter->Convert(*source, target));
    }
    catch (...)
    {
        OvrinFuzz::Require(false, "no exception from the converter");
    }

    // The functor called directly, with a buffer of the same capacity and without one.
    Functor functor =
        MakeSqlToCFunctor<Functor>(SqlToCBuildContext(*sourceType, *target.GetMetadata(), in_input.flags));
    GuardedTarget direct(capacity);
    Results<S, C> posted;
    Results<S, C> withoutBuffer;
    long length = static_cast<long>(bufferLength);
    long lengthWithoutBuffer = static_cast<long>(bufferLength);
    try
    {
        InvokeSqlToCFunctor(functor, in_input.value, GetTDWImageSize(S), direct.Data(), length, posted);
        InvokeSqlToCFunctor(functor, in_input.value, GetTDWImageSize(S), nullptr, lengthWithoutBuffer, withoutBuffer);
    }
    catch (...)
    {
        OvrinFuzz::Require(false, "no exception from the functor");
    }

    const std::vector<unsigned char> bytes = direct.Contents();
    OvrinFuzz::Require(bytes == converted.Contents(), "the converter writes what the functor writes");
    OvrinFuzz::Require(static_cast<std::int64_t>(length) == target.GetLength(), "the converter stores the length");
    OvrinFuzz::Require((0 == posted.count) == !result.Get(), "the converter returns the functor's result");
    OvrinFuzz::Require(!result.Get() || posted.last == result->GetConversionState(), "the same result");
    if (TDW_C_CHAR != C && TDW_C_WCHAR != C)
    {
        // Without a buffer the same tests run (the text cells report the length their text needs instead).
        OvrinFuzz::Require(posted.count == withoutBuffer.count && posted.last == withoutBuffer.last,
                           "the same result without a buffer");
        OvrinFuzz::Require(length == lengthWithoutBuffer, "the same length without a buffer");
    }
    if (0 == posted.count)
        CheckReadBack<S, C>(in_input.value, bytes);
}

typedef void (*CellRunner)(const Input&);

constexpr int C_TYPES = TDW_LAST_C_TYPE + 1;
constexpr int ROWS = TDW_SQL_DOUBLE - TDW_SQL_NUMERIC + 1;
constexpr int SLOTS = ROWS * C_TYPES;

template <int Index> constexpr CellRunner RunnerOf()
{
    constexpr TDWType source = static_cast<TDWType>(TDW_SQL_NUMERIC + Index / C_TYPES);
    constexpr TDWType target = static_cast<TDWType>(Index % C_TYPES);
    if constexpr (SQL_TO_C_EMPTY != SQL_TO_C_MATRIX.cells[source][target])
        return &RunCell<source, target>;
    else
        return nullptr;
}

template <int... Indices> constexpr std::array<CellRunner, SLOTS> MakeRunners(std::integer_sequence<int, Indices...>)
{
    return {RunnerOf<Indices>()...};
}

/// Every slot of rows 49 to 61; null where the table has no cell.
constexpr std::array<CellRunner, SLOTS> RUNNERS = MakeRunners(std::make_integer_sequence<int, SLOTS>{});

/// The cells of the numeric rows, counted in the matrix (function pointers are no constant expressions under the
/// sanitizers).
constexpr int CellCount()
{
    int count = 0;
    for (int row = TDW_SQL_NUMERIC; row <= TDW_SQL_DOUBLE; ++row)
        count += SQL_TO_C_MATRIX.CountRow(row);
    return count;
}
/// Counted once when compiled: called in the loop over the slots, the count took most of each run's time.
constexpr int CELL_COUNT = CellCount();
static_assert(402 == CELL_COUNT, "the 402 cells of the numeric rows");

/// One flag answer for every question.
struct Flags : IConversionFlagsSource
{
    bool answer = false;
    bool ShouldNumericToStringKeepLeadingZero() const override { return answer; }
    bool ShouldNumericToStringTruncateZero() const override { return !answer; }
    bool IsPaddingIntervalLeadingField() const override { return answer; }
    bool IsKeepTimestampZeroFraction() const override { return answer; }
    bool IsKeepTimeZeroFraction() const override { return answer; }
};

/// An exact value from the input: up to 16 magnitude bytes (little-endian), the scale and the sign.
TDWExactNumericType ExactValue(const unsigned char* in_bytes, std::size_t in_count, std::int8_t in_scale,
                               bool in_positive)
{
    TDWExactNumericType value;
    value.Set(in_bytes, static_cast<std::int16_t>(std::min<std::size_t>(in_count, 16)), in_positive, in_scale, false);
    return value;
}
} // namespace

// Input: [0..1] cell selector (one of the 402 cells, or every cell from 402 up), [2] C precision, [3] C scale, [4] C
// leading precision, [5] the flags' answer (bit 0), the wide encoding (bits 1-2) and the exact value's sign (bit 3),
// [6] the exact value's scale, [7..8] the capacity of the variable-length C types (signed: -1023 to 1023, a negative
// one as an application may bind it), then the value: the bytes of an integer, REAL or DOUBLE, or up to 16 magnitude
// bytes of an exact value (zero-filled).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeConversionsOnce();
    OvrinFuzz::InitializeTypeUtilitiesOnce();
    if (in_size < 9)
        return 0;
    static Flags s_flags;
    static const EncodingType ENCODINGS[] = {ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE, ENC_UTF_8};
    s_flags.answer = 0 != (in_data[5] & 1);
    const std::size_t selector = in_data[0] | (in_data[1] << 8);
    unsigned char raw[16] = {};
    std::memcpy(raw, in_data + 9, std::min<std::size_t>(in_size - 9, sizeof raw));
    const TDWExactNumericType exact =
        ExactValue(raw, in_size - 9, static_cast<std::int8_t>(in_data[6]), 0 == (in_data[5] & 8));
    Input input{static_cast<std::int8_t>(in_data[2]),
                static_cast<std::int8_t>(in_data[3]),
                static_cast<std::int8_t>(in_data[4]) % 24,
                ENCODINGS[(in_data[5] >> 1) & 3],
                static_cast<std::int16_t>(in_data[7] | in_data[8] << 8) % 1024,
                &s_flags,
                raw};
    int cell = 0;
    for (int slot = 0; slot < SLOTS; ++slot)
    {
        if (!RUNNERS[slot])
            continue;
        if (selector < static_cast<std::size_t>(CELL_COUNT) && selector != static_cast<std::size_t>(cell++))
            continue;
        const TDWType source = static_cast<TDWType>(TDW_SQL_NUMERIC + slot / C_TYPES);
        input.value = TDW_SQL_NUMERIC == source || TDW_SQL_DECIMAL == source
                          ? reinterpret_cast<const unsigned char*>(&exact)
                          : raw;
        RUNNERS[slot](input);
    }
    return 0;
}
