// A character value of a result of the in-memory test driver delivered through the multipart converter into a
// 4 KiB SQL_C_WCHAR buffer until the last piece, as repeated SQLGetData calls hand it out. One iteration delivers the
// whole value; the value's bytes are counted as processed. The environment, connection and result are made once.
#include "MemoryDriverConnection.h"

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

/// One connection on the test driver and a DSI statement whose executors live as long as it.
class Session
{
public:
    Session() : m_statement(m_connection.Conn().GetDSIConnection()->CreateStatement()) {}

    ~Session()
    {
        m_executors.clear();
        m_statement.Reset();
    }

    ODBC::Connection& Conn() { return m_connection.Conn(); }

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
    OvrinBench::MemoryDriverConnection m_connection;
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
