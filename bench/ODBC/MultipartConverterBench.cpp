// A character value of a result of the in-memory test driver delivered through the multipart converter into a
// 4 KiB SQL_C_WCHAR buffer until the last piece, as repeated SQLGetData calls hand it out. One iteration delivers the
// whole value; the value's bytes are counted as processed. The environment, connection and result are made once.
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IStatement.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/DataProcessing/OutputDataMultipartConverter.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"

#include <benchmark/benchmark.h>

#include <sqlext.h>

#include <cstdlib>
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

constexpr std::size_t PIECE_BYTES = 4096;

/// Settings in a private ini file, one ODBC 3.80 environment and one connected connection on the test driver.
class Session
{
public:
    Session()
    {
        m_folder = std::filesystem::temp_directory_path() / ("ovrin-bench-odbc-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string ini = (m_folder / "ovrin.ini").string();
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
        m_connection = m_environment->GetConnections().back();
        VariantMap settings;
        settings.emplace(ovrin_wstring(L"Database"), Variant(ovrin_wstring(L"main")));
        m_connection->GetDSIConnection()->Connect(settings);
        m_statement = m_connection->GetDSIConnection()->CreateStatement();
    }

    ~Session()
    {
        m_executors.clear();
        m_statement.Reset();
        AutoPtr<ODBC::Driver> driver;
        ODBC::Driver::GetDriverUnchecked()->FreeEnvironment(m_environmentHandle, driver);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    ODBC::Connection& Conn() { return *m_connection; }

    /// The first row of a command's result; the executor lives as long as the session.
    DSI::IResult& FirstRowOf(const std::string& in_command)
    {
        AutoPtr<DSI::IDataEngine> engine = m_statement->CreateDataEngine();
        m_executors.push_back(engine->Prepare(ovrin_wstring::CreateFromUTF8(in_command), false));
        DSI::IQueryExecutor& executor = *m_executors.back();
        executor.FinalizePushedParamData();
        executor.Execute(&Conn().GetDiagManager(), nullptr, nullptr, nullptr);
        DSI::IResult& result = *executor.GetResults()->GetCurrentResult();
        if (!result.Move(DSI::DSI_DIR_NEXT, 0))
            throw std::runtime_error("no row");
        return result;
    }

private:
    std::filesystem::path m_folder;
    void* m_environmentHandle = nullptr;
    ODBC::Environment* m_environment = nullptr;
    ODBC::Connection* m_connection = nullptr;
    AutoPtr<DSI::IStatement> m_statement;
    std::vector<AutoPtr<DSI::IQueryExecutor>> m_executors;
};

Session& TheSession()
{
    static Session session;
    return session;
}

/// Delivers the single column of `command` (a value of `bytes` bytes) in 4 KiB pieces under the driver manager's
/// wide encoding.
void Deliver(benchmark::State& io_state, const char* in_command, std::int64_t in_bytes, EncodingType in_wide)
{
    Session& session = TheSession();
    const EncodingType previous = ovrin_wstring::s_driverManagerEncoding;
    ovrin_wstring::SetDriverManagerEncoding(in_wide);
    DSI::IResult& result = session.FirstRowOf(in_command);
    DSI::IConnection& connection = *session.Conn().GetDSIConnection();
    std::unique_ptr<ODBC::OutputDataMultipartConverter> converter =
        ODBC::OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
            connection, &session.Conn().GetDiagManager(), 1, &result, false);
    converter->InitializeStrategy(SQL_C_WCHAR);
    std::vector<unsigned char> buffer(PIECE_BYTES);
    SqlCData target(*connection.GetSqlCTypeMetadataFactory(), SQL_C_WCHAR);
    target.GetMetadata()->SetOctetLength(static_cast<std::int64_t>(buffer.size()));
    target.SetBuffer(buffer.data());
    std::int64_t pieces = 0;
    for (auto _ : io_state)
    {
        converter->StartNewValue();
        long length = 0;
        long indicator = 0;
        while (ODBC::CONVERTER_OUTPUT_MORE_DATA == converter->Convert(target, 1, &length, &indicator))
            ++pieces;
        ++pieces;
        benchmark::DoNotOptimize(buffer.data());
    }
    io_state.SetBytesProcessed(io_state.iterations() * in_bytes);
    io_state.counters["pieces"] = benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
    ovrin_wstring::SetDriverManagerEncoding(previous);
}

// UTF-16LE into UTF-16LE: the copy strategy.
void Utf16ToUtf16_1KiB(benchmark::State& s)
{
    Deliver(s, "ROWS 1 WCHAR(512)", 1024, ENC_UTF_16LE);
}
void Utf16ToUtf16_1MiB(benchmark::State& s)
{
    Deliver(s, "ROWS 1 WCHAR(524288)", 1048576, ENC_UTF_16LE);
}
// UTF-8 into UTF-16LE and UTF-32LE: the re-encoding strategy.
void Utf8ToUtf16_1KiB(benchmark::State& s)
{
    Deliver(s, "ROWS 1 CHAR(1024)", 1024, ENC_UTF_16LE);
}
void Utf8ToUtf16_1MiB(benchmark::State& s)
{
    Deliver(s, "ROWS 1 CHAR(1048576)", 1048576, ENC_UTF_16LE);
}
void Utf8ToUtf32_1KiB(benchmark::State& s)
{
    Deliver(s, "ROWS 1 CHAR(1024)", 1024, ENC_UTF_32LE);
}
void Utf8ToUtf32_1MiB(benchmark::State& s)
{
    Deliver(s, "ROWS 1 CHAR(1048576)", 1048576, ENC_UTF_32LE);
}

BENCHMARK(Utf16ToUtf16_1KiB);
BENCHMARK(Utf16ToUtf16_1MiB);
BENCHMARK(Utf8ToUtf16_1KiB);
BENCHMARK(Utf8ToUtf16_1MiB);
BENCHMARK(Utf8ToUtf32_1KiB);
BENCHMARK(Utf8ToUtf32_1MiB);
} // namespace
