// Fetching 1,000,000 rows of 6 character columns from the in-memory test driver through the statement object (no
// driver manager, no entry points): bound columns at rowset 1 and at rowset 1,000 (the bulk path), and SQLFetch with
// SQLGetData per cell. One iteration is the whole result; items are cells, so 1e9 / items_per_second is the time per
// cell; rows_per_second is reported beside it.
#include "MemoryDriverConnection.h"

#include "ODBC/Statement/Statement.h"

#include <benchmark/benchmark.h>

#include <sqlext.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin;

constexpr long ROWS = 1000000;
constexpr unsigned short COLUMNS = 6;
constexpr long VALUE_BYTES = 20;
const char* const QUERY = "ROWS 1000000 VARCHAR(16) VARCHAR(16) VARCHAR(16) VARCHAR(16) VARCHAR(16) VARCHAR(16)";

/// The benchmarks' connection, connected as SQLDriverConnectW connects it, and one statement allocated on it.
class FetchSession
{
public:
    FetchSession()
        : m_statement(&m_session.NewStatement()), m_query(OvrinBench::MemoryDriverConnection::WideText(QUERY))
    {
    }

    FetchSession(const FetchSession&) = delete;
    FetchSession& operator=(const FetchSession&) = delete;

    ODBC::Statement& Stmt() { return *m_statement; }

    void Execute()
    {
        if (SQL_SUCCESS != m_statement->SQLExecDirectW(reinterpret_cast<wchar_t*>(m_query.data()), SQL_NTS))
            throw std::runtime_error("execution failed");
    }

    /// Column-wise buffers for the rowset, bound to the 6 columns.
    void Bind(unsigned long in_rowset)
    {
        m_values.assign(COLUMNS * in_rowset * VALUE_BYTES, 0);
        m_lengths.assign(COLUMNS * in_rowset, 0);
        m_statement->SQLSetStmtAttrW(SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<void*>(in_rowset), 0);
        m_statement->SQLSetStmtAttrW(SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0);
        for (unsigned short c = 0; c < COLUMNS; ++c)
        {
            if (SQL_SUCCESS != m_statement->SQLBindCol(c + 1, SQL_C_CHAR, &m_values[c * in_rowset * VALUE_BYTES],
                                                       VALUE_BYTES, &m_lengths[c * in_rowset]))
                throw std::runtime_error("binding failed");
        }
    }

    unsigned long Fetched() const { return m_fetched; }

private:
    OvrinBench::MemoryDriverConnection m_session{true};
    ODBC::Statement* m_statement = nullptr;
    std::vector<unsigned char> m_query;
    std::vector<char> m_values;
    std::vector<long> m_lengths;
    unsigned long m_fetched = 0;
};

void Report(benchmark::State& io_state, long in_rows)
{
    if (ROWS != in_rows)
        io_state.SkipWithError(("fetched " + std::to_string(in_rows) + " rows").c_str());
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations()) * ROWS * COLUMNS);
    io_state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(ROWS), benchmark::Counter::kIsIterationInvariantRate);
}

/// Bound columns; the rowset size is the argument.
void BM_StatementBoundColumns(benchmark::State& io_state)
{
    FetchSession session;
    const unsigned long rowset = static_cast<unsigned long>(io_state.range(0));
    session.Bind(rowset);
    long rows = 0;
    for (auto _ : io_state)
    {
        session.Execute();
        rows = 0;
        SQLRETURN rc;
        while (SQL_SUCCESS == (rc = session.Stmt().SQLFetch()))
            rows += static_cast<long>(rowset > 1 ? session.Fetched() : 1);
        if (SQL_NO_DATA != rc)
            throw std::runtime_error("fetch failed");
        session.Stmt().SQLCloseCursor();
    }
    Report(io_state, rows);
}
BENCHMARK(BM_StatementBoundColumns)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

/// SQLFetch of one row, then SQLGetData of each cell as SQL_C_CHAR.
void BM_StatementGetDataPerCell(benchmark::State& io_state)
{
    FetchSession session;
    char value[VALUE_BYTES];
    long length = 0;
    long rows = 0;
    for (auto _ : io_state)
    {
        session.Execute();
        rows = 0;
        SQLRETURN rc;
        while (SQL_SUCCESS == (rc = session.Stmt().SQLFetch()))
        {
            for (unsigned short c = 1; c <= COLUMNS; ++c)
            {
                if (SQL_SUCCESS != session.Stmt().SQLGetData(c, SQL_C_CHAR, value, VALUE_BYTES, &length))
                    throw std::runtime_error("SQLGetData failed");
            }
            ++rows;
        }
        if (SQL_NO_DATA != rc)
            throw std::runtime_error("fetch failed");
        session.Stmt().SQLCloseCursor();
    }
    Report(io_state, rows);
}
BENCHMARK(BM_StatementGetDataPerCell)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
