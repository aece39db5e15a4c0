// Fetching 1,000,000 rows of 6 character columns from the in-memory test driver through the statement object (no
// driver manager, no entry points): bound columns at rowset 1 and at rowset 1,000 (the bulk path), and SQLFetch with
// SQLGetData per cell. One iteration is the whole result; items are cells, so 1e9 / items_per_second is the time per
// cell; rows_per_second is reported beside it.
#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Statement/Statement.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/ovrin_wstring.h"

#include <benchmark/benchmark.h>

#include <sqlext.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

/// Text in the driver manager's wide encoding, as the entry points hand it to the ODBC layer.
std::vector<unsigned char> WideText(const std::string& in_ascii)
{
    const std::size_t unit = Support::ENC_UTF_16LE == Support::ovrin_wstring::s_driverManagerEncoding ? 2 : 4;
    std::vector<unsigned char> bytes((in_ascii.size() + 1) * unit, 0);
    for (std::size_t i = 0; i < in_ascii.size(); ++i)
        bytes[i * unit] = static_cast<unsigned char>(in_ascii[i]);
    return bytes;
}

/// Settings in a private ini file, one ODBC 3.80 environment, a connection connected as SQLDriverConnectW does and a
/// statement allocated on it as SQLAllocHandle does; the environment is freed at the end.
class FetchSession
{
public:
    FetchSession()
    {
        m_folder = std::filesystem::temp_directory_path() / ("ovrin-bench-fetch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string ini = (m_folder / "ovrin.ini").string();
        std::ofstream(ini) << "[Driver]\nLogPath=" << m_folder.string()
                           << "/\nERRORMESSAGESPATH=" << OVRIN_MEMORY_DRIVER_MESSAGES_DIR << "\n";
        ::setenv("OVRININI", ini.c_str(), 1);
        if (SQL_SUCCESS != ODBC::Driver::GetDriver()->CreateEnvironment(&m_environmentHandle))
            throw std::runtime_error("no environment");
        ODBC::Environment* environment = ODBC::Driver::GetDriverUnchecked()->GetEnvironment(m_environmentHandle);
        environment->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, reinterpret_cast<void*>(SQL_OV_ODBC3_80), 0);
        void* handle = nullptr;
        if (SQL_SUCCESS != environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle))
            throw std::runtime_error("no connection");
        ODBC::Connection& connection = *environment->GetConnections().back();
        std::vector<unsigned char> input = WideText("DRIVER=x;Database=main");
        std::vector<unsigned char> output(512 * 4, 0);
        SQLSMALLINT length = 0;
        if (SQL_SUCCESS != connection.SQLDriverConnectW(nullptr, reinterpret_cast<wchar_t*>(input.data()), SQL_NTS,
                                                        reinterpret_cast<wchar_t*>(output.data()), 512, &length,
                                                        SQL_DRIVER_NOPROMPT))
            throw std::runtime_error("no connect");
        if (SQL_SUCCESS != connection.SQLAllocHandle(SQL_HANDLE_STMT, connection.GetHandle(), &handle))
            throw std::runtime_error("no statement");
        m_statement = ODBC::Driver::GetDriverUnchecked()->GetStatement(handle);
        m_query = WideText(QUERY);
    }

    ~FetchSession()
    {
        Support::AutoPtr<ODBC::Driver> driver;
        ODBC::Driver::GetDriverUnchecked()->FreeEnvironment(m_environmentHandle, driver);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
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
    std::filesystem::path m_folder;
    void* m_environmentHandle = nullptr;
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
