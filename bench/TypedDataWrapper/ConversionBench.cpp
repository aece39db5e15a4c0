// Result conversion of text, numeric, date-time and interval cells through the factory's single-value converter (and,
// for the numeric cells, as direct calls of the cell's functor, as the bulk converters make them): one iteration
// converts one cell of a column of 4,096 distinct values, 1M iterations per case, so the reported time is nanoseconds
// per cell.
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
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
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include "BenchEnvironment.h"

#include <benchmark/benchmark.h>
#include <sqlext.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;

// Cells per column. A million iterations pass over them 244 times and then convert 576 more, so
// each cell is used nearly equally often.
constexpr int CELLS = 4096;
// A fixed count spares the library its search for a suitable one, in which it would call the
// benchmark function repeatedly and rebuild the column each time.
constexpr long ITERATIONS = 1000000;

using OvrinBench::Environment;
using OvrinBench::GetEnvironment;

/// A column of text cells of one SQL type and the converter of its C target, built once per case.
class Column
{
public:
    // in_values holds the raw bytes of the cells, either text or the image of a native value, and
    // must not be empty. A negative in_sourcePrecision leaves the precision as the factory set it,
    // and ENC_INVALID does the same for the target encoding; in_scale counts for SQL_C_NUMERIC
    // only.
    Column(short in_sqlType, const std::vector<std::string>& in_values, short in_cType, EncodingType in_cEncoding,
           short in_scale, short in_sourcePrecision = -1)
        : m_target(GetEnvironment().cFactory, in_cType)
    {
        Environment& environment = GetEnvironment();
        m_sourceType = environment.sqlFactory.CreateNewSqlTypeMetadata(in_sqlType);
        if (in_sourcePrecision >= 0)
            m_sourceType->SetPrecision(in_sourcePrecision);
        for (const std::string& value : in_values)
        {
            AutoPtr<SqlData> cell = environment.dataFactory.CreateNewSqlData(*m_sourceType);
            // The length comes first, so that the holder knows the size of the value before its
            // buffer is filled.
            cell->SetLength(static_cast<unsigned int>(value.size()));
            std::memcpy(cell->GetBuffer(), value.data(), value.size());
            m_cells.push_back(std::move(cell));
        }
        SqlCTypeMetadata& metadata = *m_target.GetMetadata();
        // Describes the full 512 bytes to the converter. The longest text, 60 characters of at
        // most 4 bytes, takes 240 bytes, so nothing is cut for lack of room.
        metadata.SetOctetLength(sizeof m_buffer);
        if (ENC_INVALID != in_cEncoding)
            metadata.SetEncoding(in_cEncoding);
        if (SQL_C_NUMERIC == in_cType)
            metadata.SetScale(in_scale);
        // The target is completely described and bound before the converter is created from it.
        // Since it now points into this object, and the converter is given the address of
        // m_listener, a Column must stay where it was built.
        m_target.SetBuffer(m_buffer);
        m_converter = environment.converterFactory.CreateNewSqlToCConverter(*m_cells[0], m_target, &m_listener);
    }

    /// Converts the cells in turn, one per iteration; a posted result is deleted as the caller would.
    void Run(benchmark::State& io_state)
    {
        std::size_t next = 0;
        for (auto _ : io_state)
        {
            delete m_converter->Convert(*m_cells[next], m_target);
            // Makes the compiler treat the buffer as read, so the conversion into it cannot be
            // optimized away.
            benchmark::DoNotOptimize(m_buffer);
            // Wraps to the first cell after the last; the modulo is part of the time of each
            // iteration, as in DirectColumn, so the two remain comparable.
            next = (next + 1) % m_cells.size();
        }
    }

private:
    // Declared before the cells made from it, so it is destroyed after them.
    AutoPtr<SqlTypeMetadata> m_sourceType;
    std::vector<AutoPtr<SqlData>> m_cells;
    SqlCData m_target;
    // Declared before the converter, which was given its address; members are destroyed in reverse
    // order, so the listener outlives the converter.
    OvrinBench::NoWarningListener m_listener;
    AutoPtr<ISqlToCConverter> m_converter;
    unsigned char m_buffer[512];
};

/// Names and addresses of 8 to 60 characters; with in_nonAscii about one character in six is outside ASCII (two to
/// four UTF-8 bytes).
std::vector<std::string> VarcharValues(bool in_nonAscii)
{
    static const char* const ascii[] = {"a", "b", "c", "d", "e", " ", "0", "1", "K", "Z", ",", "."};
    // Three two-byte, three three-byte and one four-byte character; the last one needs a surrogate
    // pair in UTF-16.
    static const char* const other[] = {"\xC3\xA9",     "\xC3\xBC",     "\xC3\x9F",        "\xE2\x82\xAC",
                                        "\xE2\x80\x94", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    // A fixed seed gives the same values on every run, so that results can be compared between
    // runs. The other generators do likewise, each with its own seed.
    std::mt19937 random(7);
    std::vector<std::string> values;
    for (int i = 0; i < CELLS; ++i)
    {
        std::string value;
        // The remainder 0 to 52 gives 8 to 60 characters.
        const int characters = 8 + static_cast<int>(random() % 53);
        // Without in_nonAscii the test below short-circuits and draws no number, so the two
        // variants consume the sequence differently and are unrelated texts, not the same text
        // with some characters replaced.
        for (int c = 0; c < characters; ++c)
            value += in_nonAscii && 0 == random() % 6 ? other[random() % 7] : ascii[random() % 12];
        values.push_back(value);
    }
    return values;
}

/// Numbers as the service sends them: integers, and decimals with two to six fraction digits.
std::vector<std::string> NumericValues(bool in_decimals)
{
    std::mt19937_64 random(11);
    std::vector<std::string> values;
    for (int i = 0; i < CELLS; ++i)
    {
        // From -1,000,000,000 to 999,999,999, which fits a 32-bit SQL_C_SLONG.
        const long long whole = static_cast<long long>(random() % 2000000000) - 1000000000;
        // Shifting by 0 to 19 bits varies the number of digits: 123456789 >> 10 is 120563. Without
        // it nearly all values would have eight or nine digits.
        std::string value = std::to_string(whole >> (random() % 20));
        if (in_decimals)
        {
            const int digits = 2 + static_cast<int>(random() % 5);
            value += '.';
            for (int d = 0; d < digits; ++d)
                value += static_cast<char>('0' + random() % 10);
        }
        values.push_back(value);
    }
    return values;
}

/// The bytes of a value image.
template <typename T> std::string Image(const T& in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof in_value);
}

/// Timestamps between the years 1 and 9999 with six fraction digits.
std::vector<std::string> TimestampValues()
{
    std::mt19937 random(13);
    std::vector<std::string> values;
    for (int i = 0; i < CELLS; ++i)
    {
        TDWTimestamp value;
        value.Year = static_cast<std::int16_t>(1 + random() % 9999);
        value.Month = static_cast<std::uint16_t>(1 + random() % 12);
        // At most 28, so the day exists in every month and no date has to be checked against a
        // calendar.
        value.Day = static_cast<std::uint16_t>(1 + random() % 28);
        value.Hour = static_cast<std::uint16_t>(random() % 24);
        value.Minute = static_cast<std::uint16_t>(random() % 60);
        value.Second = static_cast<std::uint16_t>(random() % 60);
        // The field counts nanoseconds: 123456 becomes 123456000, so the last three of nine digits
        // are zero and a precision of 6 loses nothing.
        value.Fraction = static_cast<std::uint32_t>(random() % 1000000) * 1000;
        values.push_back(Image(value));
    }
    return values;
}

/// Times of day with nine fraction digits.
std::vector<std::string> TimeValues()
{
    std::mt19937 random(17);
    std::vector<std::string> values;
    for (int i = 0; i < CELLS; ++i)
    {
        TDWTime value;
        value.Hour = static_cast<std::uint16_t>(random() % 24);
        value.Minute = static_cast<std::uint16_t>(random() % 60);
        value.Second = static_cast<std::uint16_t>(random() % 60);
        // The full nanosecond range, matched by the precision of 9 that TimeToTimestamp passes.
        value.Fraction = static_cast<std::uint32_t>(random() % 1000000000);
        values.push_back(Image(value));
    }
    return values;
}

/// Day-to-second intervals of up to 3 days (up to 95 hours, within the C types' default leading precision of 2) with
/// six fraction digits, a quarter negative.
std::vector<std::string> DaySecondValues()
{
    std::mt19937 random(19);
    std::vector<std::string> values;
    for (int i = 0; i < CELLS; ++i)
    {
        TDWDaySecondInterval value;
        value.Day = static_cast<std::uint32_t>(random() % 4);
        value.Hour = static_cast<std::uint32_t>(random() % 24);
        value.Minute = static_cast<std::uint32_t>(random() % 60);
        value.Second = static_cast<std::uint32_t>(random() % 60);
        // Microseconds here, without the factor of 1000 that the timestamps need.
        value.Fraction = static_cast<std::uint32_t>(random() % 1000000);
        value.IsNegative = 0 == random() % 4;
        values.push_back(Image(value));
    }
    return values;
}

/// DECIMAL(38,10) values: the numeric texts with ten fraction digits (whole values with zeros only).
std::vector<std::string> DecimalValues(bool in_decimals)
{
    std::vector<std::string> values;
    // Taken by value because the text is extended below.
    for (std::string text : NumericValues(in_decimals))
    {
        // Pads the fraction to ten digits so that all values have the same scale: "12.345" has 6 -
        // 2 - 1 = 3 fraction digits and gets 7 zeros. The source has at most six, so the count
        // cannot go below zero.
        const std::size_t point = text.find('.');
        text += std::string(point == std::string::npos ? std::string(".0000000000")
                                                       : std::string(10 - (text.size() - point - 1), '0'));
        values.push_back(Image(TDWExactNumericType(text.data(), text.size(), true)));
    }
    return values;
}

/// INTEGER values of up to ten digits, a third negative.
std::vector<std::string> IntegerValues()
{
    std::mt19937 random(23);
    std::vector<std::string> values;
    for (int i = 0; i < CELLS; ++i)
    {
        // The shift by 0 to 30 bits spreads the magnitudes from one digit to ten; 3000000000 >>
        // 20, for example, is 2861.
        const int value = static_cast<int>(random() >> (random() % 31)) * (0 == random() % 3 ? -1 : 1);
        values.push_back(Image(value));
    }
    return values;
}

/// DOUBLE values: the decimal numeric texts read as doubles.
std::vector<std::string> DoubleValues()
{
    std::vector<std::string> values;
    // Parsing happens here, ahead of the timing; the cells hold the 8-byte doubles.
    for (const std::string& text : NumericValues(true))
        values.push_back(Image(std::stod(text)));
    return values;
}

/// The cell (S, C)'s functor called directly on a column of value images, one call per iteration, into a buffer of
/// 512 bytes (the bulk converters' loop, without the loop's bookkeeping).
template <TDWType S, TDWType C> class DirectColumn
{
public:
    // S and C select the functor at compile time, while in_sqlType and in_cType describe the same
    // pair at run time; the caller has to keep them in agreement. ENC_INVALID and in_scale work as
    // in Column.
    DirectColumn(const std::vector<std::string>& in_values, short in_sqlType, short in_cType, EncodingType in_cEncoding,
                 short in_scale)
        : m_values(in_values)
    {
        Environment& environment = GetEnvironment();
        // Both descriptions are local and end with the constructor, whereas the functor built from
        // them is used later in Run.
        AutoPtr<SqlTypeMetadata> sourceType = environment.sqlFactory.CreateNewSqlTypeMetadata(in_sqlType);
        AutoPtr<SqlCTypeMetadata> targetType = environment.cFactory.CreateNewSqlCTypeMetadata(in_cType);
        targetType->SetOctetLength(sizeof m_buffer);
        if (ENC_INVALID != in_cEncoding)
            targetType->SetEncoding(in_cEncoding);
        if (SQL_C_NUMERIC == in_cType)
            targetType->SetScale(in_scale);
        // Read after the octet length is set, as the buffer length of a character target depends
        // on it.
        m_capacity = static_cast<long>(targetType->GetBufferLength());
        m_functor.emplace(
            MakeSqlToCFunctor<SqlToCFunctor<S, C>>(SqlToCBuildContext(*sourceType, *targetType, nullptr)));
    }

    void Run(benchmark::State& io_state)
    {
        std::size_t next = 0;
        for (auto _ : io_state)
        {
            // The length goes in as the capacity and comes back as the length of the result, so it
            // is set anew for each call; otherwise a short result would shrink the room of the
            // next one.
            long length = m_capacity;
            InvokeSqlToCFunctor(*m_functor, m_values[next].data(), static_cast<long>(m_values[next].size()), m_buffer,
                                length, m_listener);
            benchmark::DoNotOptimize(m_buffer);
            benchmark::DoNotOptimize(length);
            next = (next + 1) % m_values.size();
        }
    }

private:
    /// Counts the results, as a bulk listener records the rows that have one.
    struct CountingListener : IConversionListener
    {
        // Only counts, so a posted result costs next to nothing and needs no deletion, unlike the
        // pointer that Column::Run receives.
        void Post(const ConversionResult&) override { ++count; }
        long count = 0;
    };

    std::vector<std::string> m_values;
    // Optional because the functor can be built only once the descriptions have been filled in,
    // after member initialization.
    std::optional<SqlToCFunctor<S, C>> m_functor;
    CountingListener m_listener;
    long m_capacity = 0;
    // Aligned so that the functor can store a C value of up to 16-byte alignment directly at its
    // start.
    alignas(16) unsigned char m_buffer[512];
};

// Whole values only, so no fraction digits are lost and the case measures the plain path to an
// integer.
void DecimalToSLong(benchmark::State& io_state)
{
    Column(SQL_DECIMAL, DecimalValues(false), SQL_C_SLONG, ENC_INVALID, 0).Run(io_state);
}
void DecimalToDouble(benchmark::State& io_state)
{
    Column(SQL_DECIMAL, DecimalValues(true), SQL_C_DOUBLE, ENC_INVALID, 0).Run(io_state);
}
// Scale 4 against ten stored fraction digits: values generated with five or six digits have more
// than the target keeps.
void DecimalToNumeric(benchmark::State& io_state)
{
    Column(SQL_DECIMAL, DecimalValues(true), SQL_C_NUMERIC, ENC_INVALID, 4).Run(io_state);
}
void DecimalToChar(benchmark::State& io_state)
{
    Column(SQL_DECIMAL, DecimalValues(true), SQL_C_CHAR, ENC_UTF_8, 0).Run(io_state);
}
void IntegerToSLong(benchmark::State& io_state)
{
    Column(SQL_INTEGER, IntegerValues(), SQL_C_SLONG, ENC_INVALID, 0).Run(io_state);
}
void IntegerToChar(benchmark::State& io_state)
{
    Column(SQL_INTEGER, IntegerValues(), SQL_C_CHAR, ENC_UTF_8, 0).Run(io_state);
}
void DoubleToChar(benchmark::State& io_state)
{
    Column(SQL_DOUBLE, DoubleValues(), SQL_C_CHAR, ENC_UTF_8, 0).Run(io_state);
}
void DoubleToWCharUtf16(benchmark::State& io_state)
{
    Column(SQL_DOUBLE, DoubleValues(), SQL_C_WCHAR, ENC_UTF_16LE, 0).Run(io_state);
}
// The Direct cases use the same values and targets as their namesakes above, so the difference in
// time is the cost of going through the single-value converter and its data holders.
void DirectDecimalToSLong(benchmark::State& io_state)
{
    DirectColumn<TDW_SQL_DECIMAL, TDW_C_SLONG>(DecimalValues(false), SQL_DECIMAL, SQL_C_SLONG, ENC_INVALID, 0)
        .Run(io_state);
}
void DirectDecimalToDouble(benchmark::State& io_state)
{
    DirectColumn<TDW_SQL_DECIMAL, TDW_C_DOUBLE>(DecimalValues(true), SQL_DECIMAL, SQL_C_DOUBLE, ENC_INVALID, 0)
        .Run(io_state);
}
void DirectDecimalToNumeric(benchmark::State& io_state)
{
    DirectColumn<TDW_SQL_DECIMAL, TDW_C_NUMERIC>(DecimalValues(true), SQL_DECIMAL, SQL_C_NUMERIC, ENC_INVALID, 4)
        .Run(io_state);
}
void DirectDecimalToChar(benchmark::State& io_state)
{
    DirectColumn<TDW_SQL_DECIMAL, TDW_C_CHAR>(DecimalValues(true), SQL_DECIMAL, SQL_C_CHAR, ENC_UTF_8, 0).Run(io_state);
}
void DirectIntegerToSLong(benchmark::State& io_state)
{
    DirectColumn<TDW_SQL_SINTEGER, TDW_C_SLONG>(IntegerValues(), SQL_INTEGER, SQL_C_SLONG, ENC_INVALID, 0)
        .Run(io_state);
}
void DirectIntegerToChar(benchmark::State& io_state)
{
    DirectColumn<TDW_SQL_SINTEGER, TDW_C_CHAR>(IntegerValues(), SQL_INTEGER, SQL_C_CHAR, ENC_UTF_8, 0).Run(io_state);
}
void DirectDoubleToChar(benchmark::State& io_state)
{
    DirectColumn<TDW_SQL_DOUBLE, TDW_C_CHAR>(DoubleValues(), SQL_DOUBLE, SQL_C_CHAR, ENC_UTF_8, 0).Run(io_state);
}
void DirectDoubleToWCharUtf16(benchmark::State& io_state)
{
    DirectColumn<TDW_SQL_DOUBLE, TDW_C_WCHAR>(DoubleValues(), SQL_DOUBLE, SQL_C_WCHAR, ENC_UTF_16LE, 0).Run(io_state);
}

// The final 6 is the source precision, the fraction digits that TimestampValues generates.
void TimestampToTimestamp(benchmark::State& io_state)
{
    Column(SQL_TYPE_TIMESTAMP, TimestampValues(), SQL_C_TYPE_TIMESTAMP, ENC_INVALID, 0, 6).Run(io_state);
}
void TimestampToChar(benchmark::State& io_state)
{
    Column(SQL_TYPE_TIMESTAMP, TimestampValues(), SQL_C_CHAR, ENC_UTF_8, 0, 6).Run(io_state);
}
void TimestampToWCharUtf16(benchmark::State& io_state)
{
    Column(SQL_TYPE_TIMESTAMP, TimestampValues(), SQL_C_WCHAR, ENC_UTF_16LE, 0, 6).Run(io_state);
}
/// One column per thread; the columns are built one at a time.
void TimeToTimestamp(benchmark::State& io_state)
{
    // Shared by the threads of the benchmark, since the columns are built through the factories of
    // one common environment.
    static std::mutex s_building;
    std::unique_lock<std::mutex> building(s_building);
    Column column(SQL_TYPE_TIME, TimeValues(), SQL_C_TYPE_TIMESTAMP, ENC_INVALID, 0, 9);
    // Released before Run, because the timed loop starts with a barrier at which the threads wait
    // for one another. A thread holding the lock there would keep the others from building their
    // columns, and none would proceed.
    building.unlock();
    column.Run(io_state);
}
void DaySecondToChar(benchmark::State& io_state)
{
    Column(SQL_INTERVAL_DAY_TO_SECOND, DaySecondValues(), SQL_C_CHAR, ENC_UTF_8, 0, 6).Run(io_state);
}
// Days are folded into the hours: 3 days 23 hours become 3 * 24 + 23 = 95, which two leading
// digits can hold.
void DaySecondToHourSecond(benchmark::State& io_state)
{
    Column(SQL_INTERVAL_DAY_TO_SECOND, DaySecondValues(), SQL_C_INTERVAL_HOUR_TO_SECOND, ENC_INVALID, 0, 6)
        .Run(io_state);
}

void VarcharAsciiToCharUtf8(benchmark::State& io_state)
{
    Column(SQL_VARCHAR, VarcharValues(false), SQL_C_CHAR, ENC_UTF_8, 0).Run(io_state);
}
void VarcharNonAsciiToCharUtf8(benchmark::State& io_state)
{
    Column(SQL_VARCHAR, VarcharValues(true), SQL_C_CHAR, ENC_UTF_8, 0).Run(io_state);
}
void VarcharAsciiToWCharUtf16(benchmark::State& io_state)
{
    Column(SQL_VARCHAR, VarcharValues(false), SQL_C_WCHAR, ENC_UTF_16LE, 0).Run(io_state);
}
void VarcharNonAsciiToWCharUtf16(benchmark::State& io_state)
{
    Column(SQL_VARCHAR, VarcharValues(true), SQL_C_WCHAR, ENC_UTF_16LE, 0).Run(io_state);
}
// The source is text in this case and the next two, so the time includes parsing, in contrast to
// the Decimal cases with their native images.
void NumericTextToSLong(benchmark::State& io_state)
{
    Column(SQL_VARCHAR, NumericValues(false), SQL_C_SLONG, ENC_INVALID, 0).Run(io_state);
}
void NumericTextToDouble(benchmark::State& io_state)
{
    Column(SQL_VARCHAR, NumericValues(true), SQL_C_DOUBLE, ENC_INVALID, 0).Run(io_state);
}
void NumericTextToNumeric(benchmark::State& io_state)
{
    Column(SQL_VARCHAR, NumericValues(true), SQL_C_NUMERIC, ENC_INVALID, 4).Run(io_state);
}
} // namespace

BENCHMARK(VarcharAsciiToCharUtf8)->Iterations(ITERATIONS);
BENCHMARK(VarcharNonAsciiToCharUtf8)->Iterations(ITERATIONS);
BENCHMARK(VarcharAsciiToWCharUtf16)->Iterations(ITERATIONS);
BENCHMARK(VarcharNonAsciiToWCharUtf16)->Iterations(ITERATIONS);
BENCHMARK(NumericTextToSLong)->Iterations(ITERATIONS);
BENCHMARK(NumericTextToDouble)->Iterations(ITERATIONS);
BENCHMARK(NumericTextToNumeric)->Iterations(ITERATIONS);
BENCHMARK(DecimalToSLong)->Iterations(ITERATIONS);
BENCHMARK(DecimalToDouble)->Iterations(ITERATIONS);
BENCHMARK(DecimalToNumeric)->Iterations(ITERATIONS);
BENCHMARK(DecimalToChar)->Iterations(ITERATIONS);
BENCHMARK(IntegerToSLong)->Iterations(ITERATIONS);
BENCHMARK(IntegerToChar)->Iterations(ITERATIONS);
BENCHMARK(DoubleToChar)->Iterations(ITERATIONS);
BENCHMARK(DoubleToWCharUtf16)->Iterations(ITERATIONS);
BENCHMARK(DirectDecimalToSLong)->Iterations(ITERATIONS);
BENCHMARK(DirectDecimalToDouble)->Iterations(ITERATIONS);
BENCHMARK(DirectDecimalToNumeric)->Iterations(ITERATIONS);
BENCHMARK(DirectDecimalToChar)->Iterations(ITERATIONS);
BENCHMARK(DirectIntegerToSLong)->Iterations(ITERATIONS);
BENCHMARK(DirectIntegerToChar)->Iterations(ITERATIONS);
BENCHMARK(DirectDoubleToChar)->Iterations(ITERATIONS);
BENCHMARK(DirectDoubleToWCharUtf16)->Iterations(ITERATIONS);
BENCHMARK(TimestampToTimestamp)->Iterations(ITERATIONS);
BENCHMARK(TimestampToChar)->Iterations(ITERATIONS);
BENCHMARK(TimestampToWCharUtf16)->Iterations(ITERATIONS);
// Runs once with one thread and once with four. Real time is used because the processor time of
// several threads adds up and would hide whether they slow each other down.
BENCHMARK(TimeToTimestamp)->Iterations(ITERATIONS)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(DaySecondToChar)->Iterations(ITERATIONS);
BENCHMARK(DaySecondToHourSecond)->Iterations(ITERATIONS);
