// The driver's text-parsed bulk cells of the integer, exact-numeric, floating-point, date-time and GUID rows on 1M-row
// segments of the server's text, each against the single-value path over the text-backed holder (the text attached to
// the holder, then its converter, row by row, as SQLGetData reads a cell) and against the default cell over native
// values of the same pair; time to C TYPE_TIMESTAMP (today's date read per row), and timestamp to compare, also on
// two threads at once, each with its own converter and half the rows. Counters: ns/row (wall time) and allocations/row
// (operator new is counted). OVRIN_BENCH_ITERATIONS=<n> fixes the iteration count (for callgrind: a count of
// instructions per row).
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextParse.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerTextCell.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/IBulkConversionListener.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "../../tests/TypedDataWrapper/AllocationCounter.h"
#include "BenchEnvironment.h"

#include <benchmark/benchmark.h>
#include <sqlext.h>

#include <barrier>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace Ovrin::Support;
using OvrinBench::GetEnvironment;

/// Keeps the row counter and drops every result.
class NullListener : public IBulkConversionListener
{
public:
    void Post(const ConversionResult&) override {}
    unsigned long& GetRowNumberSource() const override { return row; }
    void RegisterRowNumberSource(unsigned long&) override {}
    void Reset() override {}
    mutable unsigned long row = 1;
};

constexpr std::size_t ROWS = 1 << 20;
constexpr std::size_t DISTINCT = 4096; // values repeated over the rows

/// One measured pair: the column's SQL type and money flag, the C type, the texts and the makers of both cells.
struct Case
{
    const char* name;
    short sqlCode;
    bool money; // a money column (data-source type 790) given as DECIMAL
    short cType;
    std::vector<std::string> (*texts)();
    AutoPtr<ISqlToCBulkConverter> (*text)(const SqlTypeMetadata&, const SqlCTypeMetadata&);
    AutoPtr<ISqlToCBulkConverter> (*native)(const SqlTypeMetadata&, const SqlCTypeMetadata&);
    std::string (*image)(const std::string&); // a text's native value
};

template <TDWType S, TDWType C>
AutoPtr<ISqlToCBulkConverter> MakeTextCell(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
{
    typedef Ovrin::PostgreSQLODBC::VUDTextParsedFunctor<S, C> F;
    return AutoPtr<ISqlToCBulkConverter>(
        new SqlToCBulkConverter<F>(F(SqlToCBuildContext(in_source, in_target, nullptr))));
}

template <TDWType S, TDWType C>
AutoPtr<ISqlToCBulkConverter> MakeNativeCell(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
{
    typedef SqlToCFunctor<S, C> F;
    return AutoPtr<ISqlToCBulkConverter>(
        new SqlToCBulkConverter<F>(MakeSqlToCFunctor<F>(SqlToCBuildContext(in_source, in_target, nullptr))));
}

template <TDWType S> std::string NativeImage(const std::string& in_text)
{
    typename Ovrin::PostgreSQLODBC::VUDTextParse<S>::Intermediate value{};
    const typename Ovrin::PostgreSQLODBC::VUDTextParse<S>::Converter converter{};
    (void)converter.Parse(in_text.data(), in_text.size(), value);
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), static_cast<const void*>(&value), sizeof value);
    return bytes;
}

/// Decimal integers of the given width, spread over the range.
template <typename T> std::vector<std::string> Integers()
{
    std::mt19937_64 random(60);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < DISTINCT; ++i)
        texts.push_back(std::to_string(static_cast<T>(random())));
    return texts;
}

/// Exact texts of the given integral and fraction digits, a third of them negative.
std::vector<std::string> Exact(int in_integral, int in_fraction)
{
    std::mt19937_64 random(61);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < DISTINCT; ++i)
    {
        std::string text = 0 == i % 3 ? "-" : "";
        const int integral = 1 + static_cast<int>(random() % static_cast<unsigned>(in_integral));
        for (int d = 0; d < integral; ++d)
            text.push_back(static_cast<char>((0 == d ? '1' : '0') + random() % (0 == d ? 9 : 10)));
        text.push_back('.');
        for (int d = 0; d < in_fraction; ++d)
            text.push_back(static_cast<char>('0' + random() % 10));
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> Numeric18()
{
    return Exact(14, 4);
}

std::vector<std::string> Numeric38()
{
    return Exact(28, 10);
}

/// Money as the service prints it under lc_monetary 'C'.
std::vector<std::string> Money()
{
    std::mt19937_64 random(62);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < DISTINCT; ++i)
    {
        std::string digits = std::to_string(random() % 100000000000ULL);
        std::string grouped;
        for (std::size_t d = 0; d < digits.size(); ++d)
        {
            if (d > 0 && 0 == (digits.size() - d) % 3)
                grouped.push_back(',');
            grouped.push_back(digits[d]);
        }
        texts.push_back((0 == i % 3 ? "-$" : "$") + grouped + "." + std::to_string(10 + random() % 90));
    }
    return texts;
}

/// The service's shortest text of doubles, a quarter of them beyond the C SLONG range.
std::vector<std::string> Doubles()
{
    std::mt19937_64 random(63);
    std::uniform_real_distribution<double> values(-3e9, 3e9);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < DISTINCT; ++i)
    {
        char text[32];
        const std::to_chars_result written = std::to_chars(text, text + sizeof text, values(random));
        texts.emplace_back(text, written.ptr);
    }
    return texts;
}

/// Dates of four centuries.
std::vector<std::string> Dates()
{
    std::mt19937_64 random(64);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < DISTINCT; ++i)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", static_cast<unsigned>(1800 + random() % 400),
                      static_cast<unsigned>(1 + random() % 12), static_cast<unsigned>(1 + random() % 28));
        texts.emplace_back(text);
    }
    return texts;
}

/// Times with six fraction digits, as time(6) prints them.
std::vector<std::string> Times()
{
    std::mt19937_64 random(65);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < DISTINCT; ++i)
    {
        char text[24];
        std::snprintf(text, sizeof text, "%02u:%02u:%02u.%06u", static_cast<unsigned>(random() % 24),
                      static_cast<unsigned>(random() % 60), static_cast<unsigned>(random() % 60),
                      static_cast<unsigned>(random() % 1000000));
        texts.emplace_back(text);
    }
    return texts;
}

/// Timestamps with six fraction digits, as timestamp(6) prints them.
std::vector<std::string> Timestamps()
{
    const std::vector<std::string> dates = Dates();
    const std::vector<std::string> times = Times();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < DISTINCT; ++i)
        texts.push_back(dates[i] + " " + times[(i * 7) % DISTINCT]);
    return texts;
}

/// uuid texts in lower case.
std::vector<std::string> Uuids()
{
    std::mt19937_64 random(66);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < DISTINCT; ++i)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(random()),
                      static_cast<unsigned>(random() & 0xFFFF), static_cast<unsigned>(random() & 0xFFFF),
                      static_cast<unsigned>(random() & 0xFFFF),
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFULL));
        texts.emplace_back(text);
    }
    return texts;
}

#define OVRIN_TEXT_CASE(NAME, CODE, MONEY, S, C_CODE, C, TEXTS)                                                        \
    {                                                                                                                  \
        NAME, CODE, MONEY, C_CODE, &TEXTS, &MakeTextCell<S, C>, &MakeNativeCell<S, C>, &NativeImage<S>                 \
    }
// clang-format off
const Case CASES[] = {
    OVRIN_TEXT_CASE("Int2ToSshort", SQL_SMALLINT, false, TDW_SQL_SSMALLINT, SQL_C_SSHORT, TDW_C_SSHORT, Integers<short>),
    OVRIN_TEXT_CASE("Int4ToSlong", SQL_INTEGER, false, TDW_SQL_SINTEGER, SQL_C_SLONG, TDW_C_SLONG, Integers<int>),
    OVRIN_TEXT_CASE("Int8ToSbigint", SQL_BIGINT, false, TDW_SQL_SBIGINT, SQL_C_SBIGINT, TDW_C_SBIGINT, Integers<long long>),
    OVRIN_TEXT_CASE("Numeric18ToNumeric", SQL_NUMERIC, false, TDW_SQL_NUMERIC, SQL_C_NUMERIC, TDW_C_NUMERIC, Numeric18),
    OVRIN_TEXT_CASE("Numeric18ToDouble", SQL_NUMERIC, false, TDW_SQL_NUMERIC, SQL_C_DOUBLE, TDW_C_DOUBLE, Numeric18),
    OVRIN_TEXT_CASE("Numeric18ToSbigint", SQL_NUMERIC, false, TDW_SQL_NUMERIC, SQL_C_SBIGINT, TDW_C_SBIGINT, Numeric18),
    OVRIN_TEXT_CASE("Numeric38ToNumeric", SQL_NUMERIC, false, TDW_SQL_NUMERIC, SQL_C_NUMERIC, TDW_C_NUMERIC, Numeric38),
    OVRIN_TEXT_CASE("Numeric38ToDouble", SQL_NUMERIC, false, TDW_SQL_NUMERIC, SQL_C_DOUBLE, TDW_C_DOUBLE, Numeric38),
    OVRIN_TEXT_CASE("Numeric38ToSbigint", SQL_NUMERIC, false, TDW_SQL_NUMERIC, SQL_C_SBIGINT, TDW_C_SBIGINT, Numeric38),
    OVRIN_TEXT_CASE("MoneyToDouble", SQL_DECIMAL, true, TDW_SQL_DECIMAL, SQL_C_DOUBLE, TDW_C_DOUBLE, Money),
    OVRIN_TEXT_CASE("Float8ToDouble", SQL_DOUBLE, false, TDW_SQL_DOUBLE, SQL_C_DOUBLE, TDW_C_DOUBLE, Doubles),
    OVRIN_TEXT_CASE("Float8ToSlong", SQL_DOUBLE, false, TDW_SQL_DOUBLE, SQL_C_SLONG, TDW_C_SLONG, Doubles),
    OVRIN_TEXT_CASE("Timestamp6ToTimestamp", SQL_TYPE_TIMESTAMP, false, TDW_SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, Timestamps),
    OVRIN_TEXT_CASE("DateToDate", SQL_TYPE_DATE, false, TDW_SQL_TYPE_DATE, SQL_C_TYPE_DATE, TDW_C_TYPE_DATE, Dates),
    OVRIN_TEXT_CASE("UuidToGuid", SQL_GUID, false, TDW_SQL_GUID, SQL_C_GUID, TDW_C_GUID, Uuids),
    OVRIN_TEXT_CASE("TimeToTimestamp", SQL_TYPE_TIME, false, TDW_SQL_TYPE_TIME, SQL_C_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, Times),
};
// clang-format on
#undef OVRIN_TEXT_CASE

enum class Path
{
    BULK,   // the driver's text-parsed cell over the segment of texts
    BULK2,  // the same on two threads at once, each over half the rows
    SINGLE, // the text attached to the driver's holder and its single-value converter, row by row
    NATIVE  // the default cell over a fixed-size segment of native values
};

void Report(benchmark::State& io_state, std::size_t in_allocations)
{
    const double rows = static_cast<double>(ROWS) * static_cast<double>(io_state.iterations());
    io_state.counters["ns/row"] =
        benchmark::Counter(rows * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    io_state.counters["allocs/row"] = static_cast<double>(in_allocations) / rows;
}

void BM_TextParsed(benchmark::State& io_state, const Case& in_case, Path in_path)
{
    OvrinBench::Environment& environment = GetEnvironment();
    std::vector<std::string> texts = in_case.texts();
    AutoPtr<SqlTypeMetadata> source = environment.sqlFactory.CreateNewSqlTypeMetadata(in_case.sqlCode);
    if (in_case.money)
        source->SetDataSourceType(790);
    if (SQL_TYPE_TIME == in_case.sqlCode || SQL_TYPE_TIMESTAMP == in_case.sqlCode)
        source->SetPrecision(6);
    SqlCData target(environment.cFactory, in_case.cType);
    target.GetMetadata()->SetPrecision(SQL_C_TYPE_TIMESTAMP == in_case.cType ? 6 : 38);
    target.GetMetadata()->SetScale(4);
    const long capacity = static_cast<long>(target.GetMetadata()->GetBufferLength());
    std::vector<char> buffer(ROWS * static_cast<std::size_t>(capacity));
    std::vector<long> words(ROWS);
    NullListener listener;

    if (Path::SINGLE == in_path)
    {
        // As the result set reads a cell: one holder of the column, each row's text attached to it in turn.
        Ovrin::PostgreSQLODBC::VUDSqlDataFactory data;
        Ovrin::PostgreSQLODBC::VUDSqlConverterFactory converters;
        OvrinBench::NoWarningListener warnings;
        AutoPtr<SqlData> cell = data.CreateNewSqlData(*source);
        auto& holder = dynamic_cast<Ovrin::PostgreSQLODBC::DSCharBaseDataType&>(*cell);
        Ovrin::PostgreSQLODBC::VUDServerTextCell::Attach(holder, source->GetTDWType(), texts[0].data(),
                                                         static_cast<std::uint32_t>(texts[0].size()), false);
        target.SetBuffer(buffer.data());
        target.SetBufferValid(true);
        AutoPtr<ISqlToCConverter> single = converters.CreateNewSqlToCConverter(*cell, target, &warnings);
        const OvrinTest::AllocationCount allocations;
        for (auto _ : io_state)
        {
            for (std::size_t i = 0; i < ROWS; ++i)
            {
                std::string& text = texts[i % DISTINCT];
                Ovrin::PostgreSQLODBC::VUDServerTextCell::Attach(holder, source->GetTDWType(), text.data(),
                                                                 static_cast<std::uint32_t>(text.size()), false);
                target.SetBuffer(buffer.data() + i * static_cast<std::size_t>(capacity));
                delete single->Convert(*cell, target);
            }
            benchmark::ClobberMemory();
        }
        Report(io_state, allocations.Allocations());
        return;
    }

    if (Path::BULK2 == in_path)
    {
        // Two threads, each with its converter, listener and half of the rows and buffers.
        std::vector<DataLengthColumn> columns(ROWS);
        for (std::size_t i = 0; i < ROWS; ++i)
            columns[i] = {texts[i % DISTINCT].data(), static_cast<std::int64_t>(texts[i % DISTINCT].size())};
        AutoPtr<ISqlToCBulkConverter> converters[2] = {in_case.text(*source, *target.GetMetadata()),
                                                       in_case.text(*source, *target.GetMetadata())};
        NullListener listeners[2];
        // The threads live through the iterations; a barrier starts and ends each.
        std::barrier<> start(3);
        std::barrier<> end(3);
        bool stop = false;
        std::thread workers[2];
        for (std::size_t w = 0; w < 2; ++w)
        {
            workers[w] = std::thread(
                [&, w]
                {
                    DataLengthColumnSegment half{};
                    half.kind = COLUMN_SEGMENT_DATA_LENGTH;
                    half.rowCount = ROWS / 2;
                    half.columns = columns.data() + w * (ROWS / 2);
                    for (;;)
                    {
                        start.arrive_and_wait();
                        if (stop)
                            return;
                        listeners[w].row = 1;
                        converters[w]->Convert(
                            half, buffer.data() + w * (ROWS / 2) * static_cast<std::size_t>(capacity), capacity,
                            capacity, words.data() + w * (ROWS / 2), sizeof(long), listeners[w]);
                        end.arrive_and_wait();
                    }
                });
        }
        const OvrinTest::AllocationCount allocations;
        for (auto _ : io_state)
        {
            start.arrive_and_wait();
            end.arrive_and_wait();
            benchmark::ClobberMemory();
        }
        Report(io_state, allocations.Allocations());
        stop = true;
        start.arrive_and_wait();
        for (std::thread& worker : workers)
            worker.join();
        return;
    }

    std::vector<DataLengthColumn> columns(ROWS);
    std::string images;
    std::vector<std::int64_t> lengths;
    std::size_t imageSize = 0;
    if (Path::BULK == in_path)
    {
        for (std::size_t i = 0; i < ROWS; ++i)
        {
            const std::string& text = texts[i % DISTINCT];
            columns[i] = {text.data(), static_cast<std::int64_t>(text.size())};
        }
    }
    else
    {
        imageSize = in_case.image(texts[0]).size();
        for (std::size_t i = 0; i < DISTINCT; ++i)
            images += in_case.image(texts[i]);
        lengths.assign(ROWS, static_cast<std::int64_t>(imageSize));
    }
    DataLengthColumnSegment textSegment{};
    textSegment.kind = COLUMN_SEGMENT_DATA_LENGTH;
    textSegment.rowCount = ROWS;
    textSegment.columns = columns.data();
    // The native values repeat every DISTINCT rows: one segment per block of them.
    FixedRowSizeColumnSegment nativeSegment{};
    nativeSegment.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
    nativeSegment.rowCount = DISTINCT;
    nativeSegment.data = images.data();
    nativeSegment.dataStride = static_cast<std::int64_t>(imageSize);
    nativeSegment.lengths = lengths.data();
    nativeSegment.lengthStride = sizeof(std::int64_t);
    AutoPtr<ISqlToCBulkConverter> converter = Path::BULK == in_path ? in_case.text(*source, *target.GetMetadata())
                                                                    : in_case.native(*source, *target.GetMetadata());
    const OvrinTest::AllocationCount allocations;
    for (auto _ : io_state)
    {
        listener.row = 1;
        if (Path::BULK == in_path)
        {
            converter->Convert(textSegment, buffer.data(), capacity, capacity, words.data(), sizeof(long), listener);
        }
        else
        {
            for (std::size_t block = 0; block < ROWS; block += DISTINCT)
                converter->Convert(nativeSegment, buffer.data() + block * static_cast<std::size_t>(capacity), capacity,
                                   capacity, words.data() + block, sizeof(long), listener);
        }
        benchmark::ClobberMemory();
    }
    Report(io_state, allocations.Allocations());
}

const bool REGISTERED = []
{
    const char* iterations = std::getenv("OVRIN_BENCH_ITERATIONS");
    for (const Case& c : CASES)
    {
        for (const auto& [path, name] : {std::pair{Path::BULK, "bulk"}, std::pair{Path::SINGLE, "single"},
                                         std::pair{Path::NATIVE, "native"}, std::pair{Path::BULK2, "bulk2"}})
        {
            // Two threads for time (the clock read per row) and, to compare, for timestamp.
            if (Path::BULK2 == path && SQL_TYPE_TIME != c.sqlCode && SQL_TYPE_TIMESTAMP != c.sqlCode)
                continue;
            const std::string full = std::string("BM_TextParsed/") + c.name + "/" + name;
            benchmark::internal::Benchmark* registered =
                benchmark::RegisterBenchmark(full.c_str(), BM_TextParsed, c, path)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            if (iterations)
                registered->Iterations(std::atoi(iterations));
        }
    }
    return true;
}();
} // namespace
