// Diagnostics of a handle and message lookups, over the generated message files named through a private ini file.
// Clear and the lookups time one call per iteration; the truncation case posts 1,000 warnings, reads each back with
// SQLGetDiagRecW and clears, and reports per_warning as the time of one warning's post and read.
#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIMessageSource.h"
#include "DSI/IDriver.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SharedPtr.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace
{
using namespace Ovrin;
using namespace Ovrin::Support;

constexpr int WARNINGS = 1000;

/// A private ini file naming the generated message files, the platform and the settings reader, set up once.
struct Environment
{
    Environment()
    {
        char folder[] = "/tmp/ovrin-bench-XXXXXX";
        if (!mkdtemp(folder))
            throw std::runtime_error("no temporary folder");
        m_ini = std::string(folder) + "/ovrin.ini";
        std::ofstream(m_ini) << "[Driver]\nERRORMESSAGESPATH=" << OVRIN_MESSAGE_FILES_DIR << "\n";
        setenv("OVRININI", m_ini.c_str(), 1);
        ovrin_wstring::SetDriverManagerEncoding(ENC_UTF_16LE);
        Platform::InitializePlatform(false, Platform::ODBC);
        OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                               ovrin_wstring(L"Driver"));
        m_folder = folder;
    }

    ~Environment()
    {
        unlink(m_ini.c_str());
        rmdir(m_folder.c_str());
    }

    std::string m_folder;
    std::string m_ini;
};

} // namespace

// The ODBC layer's driver object names the driver's factory; the benchmark never starts the SDK, so a factory that
// makes no driver completes the link.
Ovrin::Support::AutoPtr<Ovrin::DSI::IDriver> Ovrin::DSI::DSIDriverFactory(unsigned long& out_instanceID)
{
    out_instanceID = 0;
    return Ovrin::Support::AutoPtr<Ovrin::DSI::IDriver>();
}

namespace
{
void SetUp()
{
    static Environment s_environment;
}

void BM_ClearEmptyManager(benchmark::State& state)
{
    SetUp();
    DSI::DSIMessageSource source(true);
    ODBC::DiagManager manager(source, ovrin_wstring::Empty(), ovrin_wstring::Empty());
    for (auto _ : state)
    {
        manager.Clear();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearEmptyManager);

void BM_PostAndReadTruncationWarnings(benchmark::State& state)
{
    SetUp();
    DSI::DSIMessageSource source(true);
    ODBC::DiagManager manager(source, ovrin_wstring::Empty(), ovrin_wstring::Empty());
    std::u16string stateText(6, u'\0');
    std::u16string text(256, u'\0');
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (auto _ : state)
    {
        for (int row = 1; row <= WARNINGS; ++row)
            manager.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, Msg::ODBC::StrRightTruncWarn, {}, row, 1);
        for (SQLSMALLINT record = 1; record <= WARNINGS; ++record)
        {
            if (SQL_SUCCESS != manager.SQLGetDiagRecW(record, reinterpret_cast<wchar_t*>(stateText.data()), &native,
                                                      reinterpret_cast<wchar_t*>(text.data()), 256, &length))
            {
                state.SkipWithError("a record could not be read");
                return;
            }
        }
        manager.Clear();
    }
    state.counters["per_warning"] =
        benchmark::Counter(WARNINGS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PostAndReadTruncationWarnings);

void BM_CachedMessageLookup(benchmark::State& state)
{
    SetUp();
    DSI::DSIMessageSource source(true);
    ovrin_wstring message;
    source.LoadMessage("en-US", Msg::ODBC::StrRightTruncWarn, ODBC_ERROR, message);
    for (auto _ : state)
    {
        source.LoadMessage("en-US", Msg::ODBC::StrRightTruncWarn, ODBC_ERROR, message);
        benchmark::DoNotOptimize(message);
    }
}
BENCHMARK(BM_CachedMessageLookup);

/// A new message source per iteration (built outside the timing): the lookup opens and reads the component's file
/// up to the message.
void BM_FirstMessageLookup(benchmark::State& state)
{
    SetUp();
    ovrin_wstring message;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto source = std::make_unique<DSI::DSIMessageSource>(true);
        state.ResumeTiming();
        source->LoadMessage("en-US", Msg::ODBC::StrRightTruncWarn, ODBC_ERROR, message);
        benchmark::DoNotOptimize(message);
        state.PauseTiming();
        source.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstMessageLookup);
} // namespace
