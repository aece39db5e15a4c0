// Executions of a prepared text with a parameter array of 1,000 sets of 4 character parameters, through the ODBC
// layer's query executor into the in-memory test driver's executor, which reads every value and drops it. One
// iteration is one execution; the time per parameter value is reported.
#include "DSI/IConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/QueryManager/QueryExecutor.h"
#include "ODBC/Statement/Statement.h"
#include "Support/AutoPtr.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <benchmark/benchmark.h>

#include <sqlext.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin;
using namespace Ovrin::Support;

// Times repeated executions of one prepared statement whose parameters stay bound to the same
// arrays. A session, built on first use and kept until the process ends, sets up the environment,
// connection, descriptors and executor in that order and takes them down in reverse. The benchmark
// runs it once untimed, then times each further execution and divides by the number of values
// sent.
constexpr std::uint64_t SETS = 1000;
constexpr unsigned short PARAMS = 4;
constexpr long VALUE_BYTES = 16;

/// Settings in a private ini file, one ODBC 3.80 environment, a connected connection and a statement whose APD and IPD
/// bind 4 column-wise arrays of character values.
class ExecutorSession
{
public:
    // Holds 4 x 1,000 x 16 = 64,000 characters without terminators; each value's extent comes from
    // its entry in m_lengths, here 16 throughout.
    ExecutorSession() : m_values(PARAMS * SETS * VALUE_BYTES, 'v'), m_lengths(PARAMS * SETS, VALUE_BYTES)
    {
        // The process id keeps the folders of benchmarks running at the same time apart.
        m_folder = std::filesystem::temp_directory_path() / ("ovrin-bench-exec-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string ini = (m_folder / "ovrin.ini").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the driver is first asked for.
        std::ofstream(ini) << "[Driver]\nLogPath=" << m_folder.string()
                           << "/\nERRORMESSAGESPATH=" << OVRIN_MEMORY_DRIVER_MESSAGES_DIR << "\n";
        ::setenv("OVRININI", ini.c_str(), 1);
        if (SQL_SUCCESS != ODBC::Driver::GetDriver()->CreateEnvironment(&m_environmentHandle))
            throw std::runtime_error("no environment");
        m_environment = ODBC::Driver::GetDriverUnchecked()->GetEnvironment(m_environmentHandle);
        m_environment->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, reinterpret_cast<void*>(SQL_OV_ODBC3_80), 0);
        void* handle = nullptr;
        if (SQL_SUCCESS != m_environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle))
            throw std::runtime_error("no connection");
        // The connection just allocated is taken as the last in the environment's list.
        m_connection = m_environment->GetConnections().back();
        VariantMap settings;
        settings.emplace(ovrin_wstring(L"Database"), Variant(ovrin_wstring(L"main")));
        m_connection->GetDSIConnection()->Connect(settings);
        // The session owns this statement itself, so the destructor has to destroy it before the
        // environment goes.
        m_statement = std::make_unique<ODBC::Statement>(m_connection);

        ODBC::ImplParamDescriptor& ipd = *m_statement->GetIPD();
        ODBC::AppDescriptor& apd = *m_statement->GetAPD();
        for (unsigned short param = 1; param <= PARAMS; ++param)
        {
            // Integer descriptor fields travel by value inside the pointer argument, as ODBC
            // defines; nothing is dereferenced.
            ipd.SQLSetDescFieldW(param, SQL_DESC_CONCISE_TYPE, reinterpret_cast<void*>(std::intptr_t{SQL_VARCHAR}), 0);
            ipd.SQLSetDescFieldW(param, SQL_DESC_LENGTH, reinterpret_cast<void*>(std::intptr_t{VALUE_BYTES}), 0);
            ipd.SQLSetDescFieldW(param, SQL_DESC_PARAMETER_TYPE,
                                 reinterpret_cast<void*>(std::intptr_t{SQL_PARAM_INPUT}), 0);
            // Parameter numbers start at 1. Parameter 3, for example, starts at character 2 x
            // 1,000 x 16 = 32,000 and at length entry 2,000.
            char* data = m_values.data() + (param - 1) * SETS * VALUE_BYTES;
            long* lengths = m_lengths.data() + (param - 1) * SETS;
            // One array serves as both lengths and indicators; it holds no SQL_NULL_DATA, so no
            // value is null.
            apd.SqlBindCol(param, SQL_C_CHAR, VALUE_BYTES, data, lengths, lengths);
        }
        // Record 0 is the descriptor's header. This array size makes a single execution cover all
        // 1,000 sets.
        apd.SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<void*>(SETS), 0);
        // The text has one marker per bound parameter, so it must change together with PARAMS. The
        // executor is given references to the statement and its data engine.
        m_executor = std::make_unique<ODBC::QueryExecutor>(ODBC::QueryExecutor::MODE_PREPARE,
                                                           *m_statement->GetOrCreateDataEngine(),
                                                           ovrin_wstring(L"ROWCOUNT 1 ?, ?, ?, ?"), *m_statement);
    }

    ~ExecutorSession()
    {
        // The executor goes first because it was built on the statement, and the statement before
        // the environment that holds its connection.
        m_executor.reset();
        m_statement.reset();
        AutoPtr<ODBC::Driver> driver;
        ODBC::Driver::GetDriverUnchecked()->FreeEnvironment(m_environmentHandle, driver);
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    /// One execution of every set.
    void Execute()
    {
        m_executor->ResetAndCheckExecuteErrors();
        // Anything but plain SQL_SUCCESS, warnings included, stops the benchmark.
        if (SQL_SUCCESS != m_executor->Execute())
            throw std::runtime_error("execution failed");
    }

private:
    std::filesystem::path m_folder;
    // The APD holds pointers into this vector and m_lengths, so neither may be resized after
    // binding.
    std::vector<char> m_values;  // parameter-major: SETS values of VALUE_BYTES per parameter
    std::vector<long> m_lengths; // the octet lengths, parameter-major
    void* m_environmentHandle = nullptr;
    ODBC::Environment* m_environment = nullptr;
    ODBC::Connection* m_connection = nullptr;
    std::unique_ptr<ODBC::Statement> m_statement;
    std::unique_ptr<ODBC::QueryExecutor> m_executor;
};

ExecutorSession& TheExecutorSession()
{
    static ExecutorSession session;
    return session;
}

void BM_ExecuteParameterArray(benchmark::State& io_state)
{
    ExecutorSession& session = TheExecutorSession();
    session.Execute(); // the first execution makes the converters and grows the buffers
    for (auto _ : io_state)
        session.Execute();
    // The inverted rate gives seconds per value: 100 iterations are 400,000 values, so 0.02
    // seconds in total would be 50 ns each.
    io_state.counters["time_per_value"] = benchmark::Counter(static_cast<double>(io_state.iterations() * SETS * PARAMS),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExecuteParameterArray)->Iterations(100)->Unit(benchmark::kMicrosecond);
} // namespace
