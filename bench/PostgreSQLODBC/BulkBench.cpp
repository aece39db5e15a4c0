// Bulk fetch of small results: 10,000 result sets of 10 rows x 6 columns (integer, bigint, numeric(18,4),
// varchar(32), timestamp, double) from a scripted backend on a loopback port, each time executed and read in the
// whole-result kind. Four ways per result set: executed and released only; the six columns accepted for bulk fetch
// (the pool started) and the result released (the pool joined); accepted and fetched in one block of 10 and a
// second that finds the rows ended, with six processors that touch every entry; read cell by cell instead.
// Then the crossover behind the inline path: blocks of N rows x 6 copied columns built and converted (each entry
// parsed as an integer into an array) through a pool started and joined for the block, on the calling thread, or
// through a pool started once before.
#include "DSI/Client/IBulkProcessor.h"
#include "DSI/Client/IColumn.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/Bulk/BuildColumnSegment.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDBulkFetcher.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "SixColumnAnswer.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace
{
constexpr int ROWS = 10;
constexpr int COLUMNS = 6;
constexpr int RESULT_SETS = 10000;

enum class Way
{
    EXECUTE_ONLY,
    ACCEPT_ONLY,
    BULK_FETCH,
    CELL_BY_CELL
};

/// The backend's answer, made once.
const std::string& Answer()
{
    static const std::string s_answer = OvrinBench::SixColumnAnswer(ROWS);
    return s_answer;
}

/// Adds up the entries' lengths, as a stand-in for a column's conversion.
class SummingProcessor : public DSI::IBulkProcessor
{
public:
    explicit SummingProcessor(std::uint16_t in_column) : m_column(in_column) {}
    std::uint16_t GetColumnIndex() const override { return m_column; }
    std::uint64_t Process(const AbstractColumnSegment& in_segment) override
    {
        const auto& segment = static_cast<const DataLengthColumnSegment&>(in_segment);
        for (std::uint64_t i = 0; i < segment.rowCount; ++i)
            sum += segment.columns[i].length;
        return segment.rowCount;
    }
    std::int64_t sum = 0;

private:
    std::uint16_t m_column;
};

void Run(benchmark::State& in_state, Way in_way)
{
    OvrinTest::FakeBackend backend([](const std::string&) { return Answer(); });
    VUDSettings settings;
    settings.m_boolsAsChar = true;
    settings.m_useUnicode = true;
    backend.Apply(settings);
    VUDClient client(settings, nullptr, nullptr);
    VUDSqlDataFactory dataFactory;
    std::vector<SummingProcessor> processors;
    for (std::uint16_t c = 0; c < COLUMNS; ++c)
        processors.emplace_back(c);
    std::vector<DSI::IBulkProcessor*> pointers;
    for (SummingProcessor& processor : processors)
        pointers.push_back(&processor);
    std::vector<AutoPtr<SqlData>> values;
    std::int32_t number = 0;
    std::size_t workers = 0;
    for (auto _ : in_state)
    {
        std::vector<DSI::IParameterSource*> none;
        client.ExecuteDirect("select", none, ++number);
        VUDResultSetPtr result = client.GetNextResult(number);
        std::set<std::uint32_t> columns{0, 1, 2, 3, 4, 5};
        switch (in_way)
        {
        case Way::EXECUTE_ONLY:
            break;
        case Way::ACCEPT_ONLY:
            if (!result->IsBulkFetchSupported(columns))
                in_state.SkipWithError("refused");
            workers = result->GetBulkFetcher().GetWorkerCount();
            break;
        case Way::BULK_FETCH:
            if (!result->IsBulkFetchSupported(columns))
                in_state.SkipWithError("refused");
            workers = result->GetBulkFetcher().GetWorkerCount();
            if (result->BulkFetch(ROWS, pointers) != ROWS || result->BulkFetch(ROWS, pointers) != 0)
                in_state.SkipWithError("not every row was delivered");
            break;
        case Way::CELL_BY_CELL:
            if (values.empty())
            {
                for (std::uint16_t c = 0; c < COLUMNS; ++c)
                    values.push_back(
                        dataFactory.CreateNewSqlData(*result->GetSelectColumns()->GetColumn(c)->GetMetadata()));
            }
            while (result->Move(DSI::DSI_DIR_NEXT, 0))
            {
                for (std::uint16_t c = 0; c < COLUMNS; ++c)
                    (void)result->RetrieveData(c, values[c].Get(), 0, -1);
            }
            break;
        }
        result.reset();
        client.DiscardPendingResults(number);
        client.FinishExecution(number);
    }
    std::int64_t sum = 0;
    for (const SummingProcessor& processor : processors)
        sum += processor.sum;
    benchmark::DoNotOptimize(sum);
    in_state.counters["workers"] = static_cast<double>(workers);
    in_state.counters["us_per_result_set"] =
        benchmark::Counter(1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// Parses each entry as a 64-bit integer into its row of an array, as a stand-in for a column's conversion.
class ParsingProcessor : public DSI::IBulkProcessor
{
public:
    explicit ParsingProcessor(std::uint16_t in_column) : m_column(in_column) {}
    std::uint16_t GetColumnIndex() const override { return m_column; }
    std::uint64_t Process(const AbstractColumnSegment& in_segment) override
    {
        const auto& segment = static_cast<const DataLengthColumnSegment&>(in_segment);
        values.resize(segment.rowCount);
        for (std::uint64_t i = 0; i < segment.rowCount; ++i)
        {
            const char* text = static_cast<const char*>(segment.columns[i].data);
            std::from_chars(text, text + segment.columns[i].length, values[i]);
        }
        return segment.rowCount;
    }
    std::vector<std::int64_t> values;

private:
    std::uint16_t m_column;
};

void Crossover(benchmark::State& in_state)
{
    const auto rows = static_cast<std::size_t>(in_state.range(0));
    const bool onThisThread = 1 == in_state.range(1);
    VUDCopiedRows copied(rows);
    for (std::size_t r = 0; r < rows; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            copied[r].emplace_back(std::to_string(1000000007LL * (r + 1) + c), true);
    const VUDBulkFetcher::BuilderFactory factory = [&copied](std::uint16_t in_column)
    {
        VUDRowSource source;
        source.copied = &copied;
        return BuildColumnSegment(source, TDW_SQL_SBIGINT, 20, in_column);
    };
    std::vector<ParsingProcessor> processors;
    for (std::uint16_t c = 0; c < COLUMNS; ++c)
        processors.emplace_back(c);
    std::vector<DSI::IBulkProcessor*> pointers;
    for (ParsingProcessor& processor : processors)
        pointers.push_back(&processor);
    VUDBulkFetcher fetcher;
    const bool poolKept = 2 == in_state.range(1);
    if (poolKept && !fetcher.Accept({0, 1, 2, 3, 4, 5}, false, factory))
        in_state.SkipWithError("refused");
    for (auto _ : in_state)
    {
        if (!poolKept && !fetcher.Accept({0, 1, 2, 3, 4, 5}, false, factory, onThisThread ? 0 : UINT64_MAX))
            in_state.SkipWithError("refused");
        if (fetcher.Fetch(rows, 0, pointers) != rows)
            in_state.SkipWithError("not every row was delivered");
        if (!poolKept)
            fetcher.Reset();
    }
    benchmark::DoNotOptimize(processors[5].values.data());
    in_state.counters["cells"] = static_cast<double>(rows * COLUMNS);
}

void ExecuteOnly(benchmark::State& in_state)
{
    Run(in_state, Way::EXECUTE_ONLY);
}
void AcceptOnly(benchmark::State& in_state)
{
    Run(in_state, Way::ACCEPT_ONLY);
}
void BulkFetch(benchmark::State& in_state)
{
    Run(in_state, Way::BULK_FETCH);
}
void CellByCell(benchmark::State& in_state)
{
    Run(in_state, Way::CELL_BY_CELL);
}
} // namespace

BENCHMARK(ExecuteOnly)->Name("execute_only")->Unit(benchmark::kMicrosecond)->Iterations(RESULT_SETS)->UseRealTime();
BENCHMARK(AcceptOnly)
    ->Name("pool_start_and_join")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(RESULT_SETS)
    ->UseRealTime();
BENCHMARK(BulkFetch)->Name("bulk_fetch")->Unit(benchmark::kMicrosecond)->Iterations(RESULT_SETS)->UseRealTime();
BENCHMARK(CellByCell)->Name("cell_by_cell")->Unit(benchmark::kMicrosecond)->Iterations(RESULT_SETS)->UseRealTime();
BENCHMARK(Crossover)
    ->Name("block_rows/pool_per_block0_inline1_pool_kept2")
    ->ArgsProduct({{16, 128, 512, 1024, 4096, 16384}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->UseRealTime();
BENCHMARK_MAIN();
