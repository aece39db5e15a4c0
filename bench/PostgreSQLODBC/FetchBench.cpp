// Move and RetrieveData over 1,000,000 rows x 6 columns in the whole-result (2), single-row (0) and copied-rows (3)
// kinds: each cell retrieved into the driver's value of its column and its text copied into a 64-byte buffer.
// The rows come from a scripted backend on a loopback port; kinds 2 and 3 receive them before the timed loop (kind 3
// copies them then), kind 0 reads each row from the connection inside it.
#include "DSI/Client/IColumn.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "SixColumnAnswer.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace
{
constexpr int ROWS = 1000000;
constexpr int COLUMNS = 6;

/// The backend's answer: the row description and the million rows, made once.
const std::string& Answer()
{
    static const std::string s_answer = OvrinBench::SixColumnAnswer(ROWS);
    return s_answer;
}

void Fetch(benchmark::State& in_state, bool in_singleRow, bool in_multipleStatements)
{
    (void)Answer();
    OvrinTest::FakeBackend backend([](const std::string&) { return Answer(); });
    VUDSettings settings;
    settings.m_boolsAsChar = true;
    settings.m_useUnicode = true;
    settings.m_singleRowMode = in_singleRow;
    settings.m_useMultipleStatements = in_multipleStatements;
    backend.Apply(settings);
    VUDClient client(settings, nullptr, nullptr);
    VUDSqlDataFactory dataFactory;
    char buffer[64];
    std::int32_t number = 0;
    for (auto _ : in_state)
    {
        in_state.PauseTiming();
        std::vector<DSI::IParameterSource*> none;
        client.ExecuteDirect("select", none, ++number);
        VUDResultSetPtr result = client.GetNextResult(number);
        std::vector<AutoPtr<SqlData>> values;
        for (std::uint16_t c = 0; c < COLUMNS; ++c)
            values.push_back(dataFactory.CreateNewSqlData(*result->GetSelectColumns()->GetColumn(c)->GetMetadata()));
        in_state.ResumeTiming();
        std::int64_t rows = 0;
        while (result->Move(DSI::DSI_DIR_NEXT, 0))
        {
            for (std::uint16_t c = 0; c < COLUMNS; ++c)
            {
                SqlData& value = *values[c];
                (void)result->RetrieveData(c, &value, 0, -1);
                if (auto* text = dynamic_cast<DSCharBaseDataType*>(&value))
                    std::memcpy(buffer, text->GetCharBuffer(), std::min<std::size_t>(63, text->GetCharBufferLength()));
                else
                    std::memcpy(buffer, value.GetBuffer(), std::min<std::size_t>(63, value.GetLength()));
                benchmark::DoNotOptimize(buffer);
            }
            ++rows;
        }
        in_state.PauseTiming();
        if (rows != ROWS)
            in_state.SkipWithError("not every row was read");
        result.reset();
        client.DiscardPendingResults(number);
        client.FinishExecution(number);
        in_state.ResumeTiming();
    }
    in_state.counters["ns_per_cell"] =
        benchmark::Counter(static_cast<double>(ROWS) * COLUMNS,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void WholeResult(benchmark::State& in_state)
{
    Fetch(in_state, false, false);
}
void SingleRow(benchmark::State& in_state)
{
    Fetch(in_state, true, false);
}
void CopiedRows(benchmark::State& in_state)
{
    Fetch(in_state, false, true);
}
} // namespace

BENCHMARK(WholeResult)->Name("kind2_whole_result")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(SingleRow)->Name("kind0_single_row")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(CopiedRows)->Name("kind3_copied_rows")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_MAIN();
