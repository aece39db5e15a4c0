// Fuzz target: arbitrary DATE, TIME, TIMESTAMP and interval value images, precisions, flags and buffer capacities
// through every cell of the date-time and interval rows of the SQL-to-C table. Each cell is built from the fuzzed
// descriptions and runs into a heap buffer of exactly the capacity it is given (so that AddressSanitizer sees any
// write past it) and without a target: it throws nothing, posts at most two results, all of the expected kinds, and
// a warning never follows an error.
#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCConverterMatrix.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "ConversionFuzzSupport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace
{
using namespace Ovrin::Support;

/// The fuzzed descriptions and value of one input.
struct Input
{
    SqlToCBuildContext context;
    const unsigned char* value; // 24 bytes, the largest value image
};

/// Records what one run posted.
class Results : public IConversionListener
{
public:
    void Post(const ConversionResult& in_result) override
    {
        const ConversionState state = in_result.GetConversionState();
        const bool expected = CONV_NUMERIC_OUT_OF_RANGE == state || CONV_DATETIME_FIELD_OVERFLOW == state ||
                              CONV_INTERVAL_FIELD_OVERFLOW == state || CONV_STRING_TRUNCATION == state ||
                              CONV_FRACTIONAL_TRUNCATION == state;
        OvrinFuzz::Require(expected, "an expected result");
        const bool warning = CONV_STRING_TRUNCATION == state || CONV_FRACTIONAL_TRUNCATION == state;
        OvrinFuzz::Require(!(warning && sawError), "no warning after an error");
        sawError = sawError || !warning;
        ++count;
    }

    int count = 0;
    bool sawError = false;
};

template <TDWType S, TDWType C> void RunCell(const Input& in_input)
{
    typedef SqlToCFunctor<S, C> Functor;
    Functor functor = MakeSqlToCFunctor<Functor>(in_input.context);
    const std::int64_t capacity = in_input.context.GetTargetBufferLength();
    const std::size_t bytes = static_cast<std::size_t>(capacity > 0 ? capacity : 0);
    std::unique_ptr<unsigned char[]> target(new unsigned char[bytes > 0 ? bytes : 1]);
    for (void* buffer : {static_cast<void*>(target.get()), static_cast<void*>(nullptr)})
    {
        Results results;
        long length = static_cast<long>(capacity);
        try
        {
            InvokeSqlToCFunctor(functor, in_input.value, 24, buffer, length, results);
        }
        catch (...)
        {
            OvrinFuzz::Require(false, "no exception");
        }
        OvrinFuzz::Require(results.count <= 2, "at most two results");
    }
}

typedef void (*CellRunner)(const Input&);

template <int Index> constexpr CellRunner RunnerOf()
{
    constexpr TDWType source = static_cast<TDWType>(TDW_SQL_TYPE_DATE + Index / (TDW_LAST_C_TYPE + 1));
    constexpr TDWType target = static_cast<TDWType>(Index % (TDW_LAST_C_TYPE + 1));
    if constexpr (SQL_TO_C_EMPTY != SQL_TO_C_MATRIX.cells[source][target])
        return &RunCell<source, target>;
    else
        return nullptr;
}

constexpr int ROWS = TDW_SQL_INTERVAL_YEAR_TO_MONTH - TDW_SQL_TYPE_DATE + 1;
constexpr int SLOTS = ROWS * (TDW_LAST_C_TYPE + 1);

template <int... Indices> constexpr std::array<CellRunner, SLOTS> MakeRunners(std::integer_sequence<int, Indices...>)
{
    return {RunnerOf<Indices>()...};
}

/// Every slot of rows 62 to 77; null where the table has no cell.
constexpr std::array<CellRunner, SLOTS> RUNNERS = MakeRunners(std::make_integer_sequence<int, SLOTS>{});

/// One flag answer for every question.
struct Flags : IConversionFlagsSource
{
    bool answer = false;
    bool ShouldNumericToStringKeepLeadingZero() const override { return answer; }
    bool ShouldNumericToStringTruncateZero() const override { return answer; }
    bool IsPaddingIntervalLeadingField() const override { return answer; }
    bool IsKeepTimestampZeroFraction() const override { return answer; }
    bool IsKeepTimeZeroFraction() const override { return answer; }
};
} // namespace

// Input: [0] cell selector (one of the 235 cells, or every cell from 235 up), [1] source precision (0..9) and the
// flags' answer, [2] source leading precision, [3] C precision, [4] C scale, [5] C leading precision, [6..7] the
// capacity of the variable-length C types (text and binary), then the value image (zero-filled to 24 bytes).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    OvrinFuzz::InitializeConversionsOnce();
    OvrinFuzz::InitializeTypeUtilitiesOnce();
    if (in_size < 8)
        return 0;
    static SqlTypeMetadataFactory s_sqlFactory(ENC_UTF_8, ENC_UTF_16LE);
    static SqlCTypeMetadataFactory s_cFactory;
    static Flags s_flags;
    s_flags.answer = 0 != (in_data[1] & 0x80);
    unsigned char value[24] = {};
    std::memcpy(value, in_data + 8, std::min<std::size_t>(in_size - 8, sizeof value));
    int cell = 0;
    for (int slot = 0; slot < SLOTS; ++slot)
    {
        if (!RUNNERS[slot])
            continue;
        if (in_data[0] < 235 && in_data[0] != cell++)
            continue;
        const TDWType source = static_cast<TDWType>(TDW_SQL_TYPE_DATE + slot / (TDW_LAST_C_TYPE + 1));
        const TDWType target = static_cast<TDWType>(slot % (TDW_LAST_C_TYPE + 1));
        const IntervalKindTraits* kind = GetIntervalKindForTDWType(source);
        AutoPtr<SqlTypeMetadata> sourceType = s_sqlFactory.CreateNewSqlTypeMetadata(
            kind ? kind->odbcCode : TypeConversionInfo::GetSqlTypeForTDWType(source));
        if (TDW_SQL_TYPE_DATE != source)
            sourceType->SetPrecision(static_cast<std::int16_t>((in_data[1] & 0x7F) % 10));
        sourceType->SetIntervalPrecision(static_cast<std::int8_t>(in_data[2]) % 16);
        AutoPtr<SqlCTypeMetadata> targetType =
            s_cFactory.CreateNewSqlCTypeMetadata(TypeConversionInfo::GetSqlTypeForTDWType(target));
        targetType->SetTDWType(target);
        targetType->SetPrecision(static_cast<std::int8_t>(in_data[3]));
        targetType->SetScale(static_cast<std::int8_t>(in_data[4]));
        targetType->SetIntervalPrecision(static_cast<std::int8_t>(in_data[5]) % 24);
        targetType->SetOctetLength(in_data[6] | (in_data[7] << 8));
        RUNNERS[slot](Input{SqlToCBuildContext(*sourceType, *targetType, &s_flags), value});
    }
    return 0;
}
