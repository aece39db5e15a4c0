// Parameter conversion of text, numbers and timestamps through the factory's C-to-SQL cell and the converter frame:
// one iteration converts one value of an array of 4,096 distinct application values, 1M iterations per case, so the
// reported time is nanoseconds per value. The numeric C types: SLONG to INTEGER, SBIGINT to VARCHAR, DOUBLE to
// VARCHAR and to NUMERIC(18,4), and C NUMERIC (descriptor precision 38, scale 10) to NUMERIC(38,10). C INTERVAL DAY TO
// SECOND (microseconds) to VARCHAR and to INTERVAL DAY TO SECOND.
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "BenchEnvironment.h"

#include <benchmark/benchmark.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;

constexpr int VALUES = 4096;
constexpr long ITERATIONS = 1000000;

using OvrinBench::Environment;
using OvrinBench::GetEnvironment;

/// An array of application values of one C type bound to one parameter of a SQL type: the converter of the pair is
/// built once, as the ODBC layer builds it for an execution.
class Parameter
{
public:
    Parameter(short in_cType, EncodingType in_cEncoding, short in_cPrecision, const std::vector<std::string>& in_values,
              short in_sqlType, std::uint64_t in_length, short in_precision, short in_scale, short in_cScale = 0)
        : m_values(in_values), m_source(GetEnvironment().cFactory, in_cType)
    {
        Environment& environment = GetEnvironment();
        m_type = environment.sqlFactory.CreateNewSqlTypeMetadata(in_sqlType);
        m_type->SetLength(in_length);
        if (in_precision >= 0)
            m_type->SetPrecision(in_precision);
        if (in_scale >= 0)
            m_type->SetScale(in_scale);
        m_target = environment.dataFactory.CreateNewSqlData(*m_type);
        SqlCTypeMetadata& metadata = *m_source.GetMetadata();
        if (ENC_INVALID != in_cEncoding)
            metadata.SetEncoding(in_cEncoding);
        if (in_cPrecision >= 0)
            metadata.SetPrecision(in_cPrecision);
        if (0 != in_cScale)
            metadata.SetScale(in_cScale);
        metadata.SetOctetLength(512);
        const CToSqlBuilderFunc builder =
            environment.converterFactory.GetCToSqlBuilder(metadata.GetTDWType(), m_type->GetTDWType());
        m_converter = builder(metadata, *m_type, nullptr);
    }

    /// Converts the values in turn, one per iteration; a posted result is deleted as the caller would, and counted.
    void Run(benchmark::State& io_state)
    {
        std::size_t next = 0;
        double results = 0;
        for (auto _ : io_state)
        {
            m_source.SetBuffer(m_values[next].data());
            m_source.SetDataLength(static_cast<std::int64_t>(m_values[next].size()));
            const ConversionResult* result = m_converter->Convert(m_source, *m_target);
            results += result ? 1 : 0;
            delete result;
            benchmark::DoNotOptimize(m_target->GetBuffer());
            next = (next + 1) % m_values.size();
        }
        // The values that posted a result: the measured road is the clean one when this is 0.
        io_state.counters["results"] = results;
    }

private:
    std::vector<std::string> m_values;
    SqlCData m_source;
    AutoPtr<SqlTypeMetadata> m_type;
    AutoPtr<SqlData> m_target;
    AutoPtr<ICToSqlConverter> m_converter;
};

/// Names and addresses of 8 to 60 characters, about one in six outside ASCII (some beyond the BMP), in UTF-16LE.
std::vector<std::string> WideTexts()
{
    static const char16_t other[] = {u'\u00E9', u'\u00FC', u'\u00DF', u'\u20AC', u'\u2014', u'\u4E2D'};
    static const char ascii[] = "abcde 01KZ,.";
    std::mt19937 random(7);
    std::vector<std::string> values;
    for (int i = 0; i < VALUES; ++i)
    {
        std::u16string text;
        const int characters = 8 + static_cast<int>(random() % 53);
        for (int c = 0; c < characters; ++c)
        {
            if (0 == random() % 6)
                text += other[random() % 6];
            else
                text += static_cast<char16_t>(ascii[random() % 12]);
        }
        values.emplace_back(reinterpret_cast<const char*>(text.data()), 2 * text.size());
    }
    return values;
}

/// Numbers as applications send them: with in_fraction up to 14 integral and 4 fraction digits, else integers.
std::vector<std::string> NumberTexts(bool in_fraction)
{
    std::mt19937_64 random(11);
    std::vector<std::string> values;
    for (int i = 0; i < VALUES; ++i)
    {
        std::string text(0 == random() % 4 ? 1 : 0, '-');
        text += std::to_string(random() % 2000000000);
        if (in_fraction)
        {
            text += std::to_string(random() % 10000);
            text += '.';
            text += std::to_string(1000 + random() % 9000);
        }
        values.push_back(text);
    }
    return values;
}

/// Timestamps of 2000 to 2039 with microseconds.
std::vector<std::string> Timestamps()
{
    std::mt19937 random(13);
    std::vector<std::string> values;
    for (int i = 0; i < VALUES; ++i)
    {
        const SQL_TIMESTAMP_STRUCT ts{
            static_cast<SQLSMALLINT>(2000 + random() % 40),     static_cast<SQLUSMALLINT>(1 + random() % 12),
            static_cast<SQLUSMALLINT>(1 + random() % 28),       static_cast<SQLUSMALLINT>(random() % 24),
            static_cast<SQLUSMALLINT>(random() % 60),           static_cast<SQLUSMALLINT>(random() % 60),
            static_cast<SQLUINTEGER>(random() % 1000000 * 1000)};
        values.emplace_back(reinterpret_cast<const char*>(&ts), sizeof ts);
    }
    return values;
}

/// Day-to-second intervals of up to 99 days with microseconds, a quarter of them negative.
std::vector<std::string> DaySecondIntervals()
{
    std::mt19937 random(17);
    std::vector<std::string> values;
    for (int i = 0; i < VALUES; ++i)
    {
        SQL_INTERVAL_STRUCT interval;
        std::memset(&interval, 0, sizeof interval);
        interval.interval_type = SQL_IS_DAY_TO_SECOND;
        interval.interval_sign = 0 == random() % 4 ? SQL_TRUE : SQL_FALSE;
        interval.intval.day_second = {static_cast<SQLUINTEGER>(random() % 100), static_cast<SQLUINTEGER>(random() % 24),
                                      static_cast<SQLUINTEGER>(random() % 60), static_cast<SQLUINTEGER>(random() % 60),
                                      static_cast<SQLUINTEGER>(random() % 1000000)};
        values.emplace_back(reinterpret_cast<const char*>(&interval), sizeof interval);
    }
    return values;
}

/// The bytes of values of a fixed-size C type.
template <typename T> std::vector<std::string> Images(const std::vector<T>& in_values)
{
    std::vector<std::string> values;
    for (const T& value : in_values)
        values.emplace_back(reinterpret_cast<const char*>(&value), sizeof value);
    return values;
}

/// Integers of one to ten digits (in_wide: one to nineteen), about a quarter negative.
template <typename T> std::vector<std::string> Integers(bool in_wide)
{
    std::mt19937_64 random(17);
    const std::uint64_t largest = in_wide ? 9223372036854775807ull : 2147483647ull;
    std::vector<T> values;
    for (int i = 0; i < VALUES; ++i)
    {
        std::uint64_t limit = 10;
        for (int digits = static_cast<int>(random() % (in_wide ? 19 : 10)); digits > 0; --digits)
            limit *= 10;
        const T magnitude = static_cast<T>(random() % std::min(limit, largest));
        values.push_back(0 == random() % 4 ? static_cast<T>(-magnitude) : magnitude);
    }
    return Images(values);
}

/// Amounts and measurements: up to nine integral digits with a fraction, about a quarter negative.
std::vector<std::string> Doubles()
{
    std::mt19937_64 random(19);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values;
    for (int i = 0; i < VALUES; ++i)
    {
        const double value = unit(random) * std::pow(10.0, static_cast<double>(random() % 10));
        values.push_back(0 == random() % 4 ? -value : value);
    }
    return Images(values);
}

/// Numeric structures of up to 30 digits, about a quarter negative.
std::vector<std::string> NumericStructures()
{
    std::mt19937_64 random(23);
    std::vector<SQL_NUMERIC_STRUCT> values;
    for (int i = 0; i < VALUES; ++i)
    {
        SQL_NUMERIC_STRUCT value{};
        value.precision = 38;
        value.scale = 10;
        value.sign = 0 == random() % 4 ? 0 : 1;
        unsigned __int128 magnitude = random() % 1000000000000000ull;
        if (random() % 2)
            magnitude = magnitude * 1000000000000000ull + random() % 1000000000000000ull;
        for (int b = 0; b < 16; ++b)
            value.val[b] = static_cast<SQLCHAR>(magnitude >> (8 * b));
        values.push_back(value);
    }
    return Images(values);
}

void WCharToVarcharUtf8(benchmark::State& io_state)
{
    Parameter(SQL_C_WCHAR, ENC_UTF_16LE, -1, WideTexts(), SQL_VARCHAR, 100, -1, -1).Run(io_state);
}
void WCharToWVarcharUtf16(benchmark::State& io_state)
{
    Parameter(SQL_C_WCHAR, ENC_UTF_16LE, -1, WideTexts(), SQL_WVARCHAR, 100, -1, -1).Run(io_state);
}
void CharToInteger(benchmark::State& io_state)
{
    Parameter(SQL_C_CHAR, ENC_INVALID, -1, NumberTexts(false), SQL_INTEGER, 0, -1, -1).Run(io_state);
}
void CharToNumeric18_4(benchmark::State& io_state)
{
    Parameter(SQL_C_CHAR, ENC_INVALID, -1, NumberTexts(true), SQL_NUMERIC, 0, 18, 4).Run(io_state);
}
void TimestampToTimestamp(benchmark::State& io_state)
{
    Parameter(SQL_C_TYPE_TIMESTAMP, ENC_INVALID, 6, Timestamps(), SQL_TYPE_TIMESTAMP, 0, 6, -1).Run(io_state);
}
void TimestampToVarchar(benchmark::State& io_state)
{
    Parameter(SQL_C_TYPE_TIMESTAMP, ENC_INVALID, 6, Timestamps(), SQL_VARCHAR, 40, -1, -1).Run(io_state);
}
void SlongToInteger(benchmark::State& io_state)
{
    Parameter(SQL_C_SLONG, ENC_INVALID, -1, Integers<std::int32_t>(false), SQL_INTEGER, 0, -1, -1).Run(io_state);
}
void SbigintToVarchar(benchmark::State& io_state)
{
    Parameter(SQL_C_SBIGINT, ENC_INVALID, -1, Integers<std::int64_t>(true), SQL_VARCHAR, 40, -1, -1).Run(io_state);
}
void DoubleToVarchar(benchmark::State& io_state)
{
    Parameter(SQL_C_DOUBLE, ENC_INVALID, -1, Doubles(), SQL_VARCHAR, 40, -1, -1).Run(io_state);
}
void DoubleToNumeric18_4(benchmark::State& io_state)
{
    Parameter(SQL_C_DOUBLE, ENC_INVALID, -1, Doubles(), SQL_NUMERIC, 0, 18, 4).Run(io_state);
}
void NumericToNumeric38_10(benchmark::State& io_state)
{
    Parameter(SQL_C_NUMERIC, ENC_INVALID, 38, NumericStructures(), SQL_NUMERIC, 0, 38, 10, 10).Run(io_state);
}
void IntervalDaySecondToVarchar(benchmark::State& io_state)
{
    Parameter(SQL_C_INTERVAL_DAY_TO_SECOND, ENC_INVALID, 6, DaySecondIntervals(), SQL_VARCHAR, 40, -1, -1)
        .Run(io_state);
}
void IntervalDaySecondToInterval(benchmark::State& io_state)
{
    Parameter(SQL_C_INTERVAL_DAY_TO_SECOND, ENC_INVALID, 6, DaySecondIntervals(), SQL_INTERVAL_DAY_TO_SECOND, 0, 6, -1)
        .Run(io_state);
}
} // namespace

BENCHMARK(WCharToVarcharUtf8)->Iterations(ITERATIONS);
BENCHMARK(WCharToWVarcharUtf16)->Iterations(ITERATIONS);
BENCHMARK(CharToInteger)->Iterations(ITERATIONS);
BENCHMARK(CharToNumeric18_4)->Iterations(ITERATIONS);
BENCHMARK(TimestampToTimestamp)->Iterations(ITERATIONS);
BENCHMARK(TimestampToVarchar)->Iterations(ITERATIONS);
BENCHMARK(SlongToInteger)->Iterations(ITERATIONS);
BENCHMARK(SbigintToVarchar)->Iterations(ITERATIONS);
BENCHMARK(DoubleToVarchar)->Iterations(ITERATIONS);
BENCHMARK(DoubleToNumeric18_4)->Iterations(ITERATIONS);
BENCHMARK(NumericToNumeric38_10)->Iterations(ITERATIONS);
BENCHMARK(IntervalDaySecondToVarchar)->Iterations(ITERATIONS);
BENCHMARK(IntervalDaySecondToInterval)->Iterations(ITERATIONS);
