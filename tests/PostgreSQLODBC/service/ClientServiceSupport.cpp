// The protocol client's service tests: fixture, logger and record helpers.
#include "PostgreSQLODBC/service/ClientServiceSupport.h"

#include "DriverSupport/Product/DSProductHelper.h"
#include "PostgreSQLODBC/Core/VUDDriver.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "ServiceSupport/ZelvaneService.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SQLState.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Variant.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <fstream>

namespace ClientServiceTest
{
using namespace Ovrin::Support;

// The logging methods turn each call into one prefixed text line in a mutex-guarded vector, which
// LinesWith and LineCount read back. The record helpers scan a file of JSON lines by plain
// substring search, using JsonMember to build the text to look for. ClientService::SetUp settles
// the product information once per process, scrubs the environment, obtains the service and then
// fills m_settings from it; DriverKeys offers the same connection values as a key map.
// InstallTypeTables and RemoveTypeTables stand apart from the fixture and must be called as a
// pair.
LockedLogger::~LockedLogger() = default;

// Returns copies, so the caller can go on using the result while other threads log. The search
// covers the level prefix too, and an empty text matches every line.
std::vector<std::string> LockedLogger::LinesWith(const std::string& in_text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> found;
    for (const std::string& line : m_lines)
        if (line.find(in_text) != std::string::npos)
            found.push_back(line);
    return found;
}

std::size_t LockedLogger::LineCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

void LockedLogger::Add(const char* in_level, const char* in_format, va_list in_args)
{
    // Formatting happens before the lock is taken, so threads wait only for the append. vsnprintf
    // cuts a message after 2047 bytes and still terminates it.
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, in_format, in_args);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(std::string(in_level) + " " + buffer);
}

// A variadic function cannot pass its "..." on, so each generated method opens a va_list and hands
// it to Add. The three leading strings are dropped, and m_level is not consulted: a line is kept
// whatever the level set.
#define CLIENT_TEST_LOG_METHOD(NAME, LEVEL)                                                                            \
    void LockedLogger::NAME(const char*, const char*, const char*, const char* in_format, ...)                         \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, in_format);                                                                                     \
        Add(LEVEL, in_format, args);                                                                                   \
        va_end(args);                                                                                                  \
    }
CLIENT_TEST_LOG_METHOD(LogDebug, "DEBUG")
CLIENT_TEST_LOG_METHOD(LogError, "ERROR")
CLIENT_TEST_LOG_METHOD(LogFatal, "FATAL")
CLIENT_TEST_LOG_METHOD(LogInfo, "INFO")
CLIENT_TEST_LOG_METHOD(LogTrace, "TRACE")
CLIENT_TEST_LOG_METHOD(LogWarning, "WARNING")
#undef CLIENT_TEST_LOG_METHOD

void LockedLogger::LogError(const char*, const char*, const char*, const ErrorException& in_error)
{
    // Bypasses Add, so the error's text is neither cut to the buffer's size nor read as a format
    // string.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back("ERROR " + in_error.ToString().GetAsUTF8());
}

// Both names are appended as C strings and must not be null.
void LockedLogger::LogFunctionEntrance(const char*, const char* in_className, const char* in_functionName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(std::string("ENTER ") + in_className + "::" + in_functionName);
}

ClientFailure Describe(const ErrorException& in_error)
{
    ClientFailure failure;
    // A custom state wins over the one looked up from the state key. The SQLState temporary lives
    // until the end of this statement, long enough for its characters to be copied into the
    // string.
    failure.state =
        in_error.HasCustomState() ? in_error.GetCustomState().c_str() : SQLState(in_error.GetStateKey()).c_str();
    failure.key = in_error.GetMessageKeyOrText().GetAsUTF8();
    for (const ovrin_wstring& param : in_error.GetMessageParams())
        failure.params.push_back(param.GetAsUTF8());
    return failure;
}

std::string UniqueMarker()
{
    // The process id keeps apart test processes that share a record file, and the atomic counter
    // keeps apart calls on different threads. The first marker of process 4321 is
    // "vudclient-4321-1".
    static std::atomic<int> counter{0};
    return "vudclient-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

std::vector<std::string> RecordsOfKind(const std::string& in_recordFile, const std::string& in_kind)
{
    // A file that cannot be opened gives an empty result, not an error, because the first getline
    // fails.
    std::ifstream in(in_recordFile);
    std::vector<std::string> found;
    // The closing quote is part of the search text, so "cancel" does not match a longer kind that
    // starts with it. The record must have no spaces around the colon.
    const std::string kind = JsonMember("kind", in_kind);
    for (std::string line; std::getline(in, line);)
        if (line.find(kind) != std::string::npos)
            found.push_back(line);
    return found;
}

// Filters by kind first, so a marker that also appears in another kind of record is not counted.
std::vector<std::string> StartupRecordsWith(const std::string& in_recordFile, const std::string& in_marker)
{
    std::vector<std::string> found;
    for (const std::string& line : RecordsOfKind(in_recordFile, "startup"))
        if (line.find(in_marker) != std::string::npos)
            found.push_back(line);
    return found;
}

// Nothing is escaped, so pass names and values that need no JSON escaping.
std::string JsonMember(const std::string& in_name, const std::string& in_value)
{
    return "\"" + in_name + "\":\"" + in_value + "\"";
}

Ovrin::PostgreSQLODBC::VUDExecutorSetup StatementSetup(const std::string& in_text, bool in_direct, bool in_cursor,
                                                       const std::string& in_cursorName, std::int32_t in_number)
{
    Ovrin::PostgreSQLODBC::VUDExecutorSetup setup;
    setup.text = in_text;
    setup.directExecute = in_direct;
    setup.readThroughCursor = in_cursor;
    setup.cursorName = in_cursorName;
    // Set with or without a cursor. At this size a short result already spans several fetches: 15
    // rows split into 7, 7 and 1.
    setup.rowsPerFetch = "7";
    setup.statementName = "PGODBCStmt-" + std::to_string(in_number);
    setup.executionNumber = in_number;
    return setup;
}

// ASSERT_NE returns from this function only. Without a service, m_haveService stays false and
// m_settings is left unfilled, so a derived SetUp that carries on must check the flag first.
void ClientService::SetUp()
{
    // The product information the driver's start-up settles (its version goes into every start-up packet).
    static const bool productSet = []
    {
        using Ovrin::PostgreSQLODBC::VUDProductUtils;
        const ovrin_wstring name = VUDProductUtils::GetDefaultDriverName();
        Ovrin::DriverSupport::DSProductHelper::SetProductInfo(
            VUDProductUtils::GetDriverDIdFileName(), name,
            ovrin_wstring(Ovrin::PostgreSQLODBC::VUD_DEFAULT_DRIVER_VERSION), name.GetAsUTF8(), nullptr, nullptr,
            ovrin_wstring(L"Ovrin"));
        // The value is a dummy: initialising the static is what makes the block run once, however
        // many tests use the fixture.
        return true;
    }();
    (void)productSet;
    // Comes before the service lookup and the settings, so what follows runs in the scrubbed
    // environment. The fixture owns it until the test object is destroyed.
    m_environment.reset(new LibpqTest::CleanEnvironment());
    const LibpqTest::ZelvaneService* service = LibpqTest::ZelvaneService::instance();
    ASSERT_NE(nullptr, service) << "no test service: " << LibpqTest::ZelvaneService::failureReason();
    m_haveService = true;
    m_settings.m_server = "localhost";
    // std::stoi throws on empty text, so the service has to supply a port.
    m_settings.m_port = std::stoi(Env("ZELVANE_PORT"));
    m_settings.m_database = Env("ZELVANE_DATABASE");
    m_settings.m_user = Env("ZELVANE_USER");
    m_settings.m_password = Env("ZELVANE_PASSWORD");
    // This mode also checks the host name against the certificate, so m_server has to be a name
    // that the certificate covers.
    m_settings.m_sslMode = "verify-full";
    m_settings.m_sslCertPath = ovrin_wstring::CreateFromUTF8(Env("ZELVANE_CA_FILE"));
    m_settings.m_clientProtocolVersion = 1;
    m_settings.m_minTls = Ovrin::DriverSupport::DS_TLS_1_2;
}

Ovrin::DSI::DSIConnSettingRequestMap ClientService::DriverKeys() const
{
    Ovrin::DSI::DSIConnSettingRequestMap keys;
    // Every value goes in as a wide-string Variant, the port included, whereas m_settings holds
    // the port as a number.
    const auto put = [&](const wchar_t* in_key, const std::string& in_value)
    { keys[ovrin_wstring(in_key)] = Variant(ovrin_wstring::CreateFromUTF8(in_value)); };
    put(L"Server", "localhost");
    put(L"Port", Env("ZELVANE_PORT"));
    put(L"Database", Env("ZELVANE_DATABASE"));
    put(L"UID", Env("ZELVANE_USER"));
    put(L"PWD", Env("ZELVANE_PASSWORD"));
    put(L"SSLCertPath", Env("ZELVANE_CA_FILE"));
    return keys;
}

// The null check makes this callable even after SetUp has failed; DriverKeys then yields its keys
// with empty values, apart from the server.
std::string ClientService::Env(const std::string& in_key) const
{
    const LibpqTest::ZelvaneService* service = LibpqTest::ZelvaneService::instance();
    return service != nullptr ? service->env(in_key) : std::string();
}
void InstallTypeTables()
{
    // The platform comes up before the tables are created.
    Platform::InitializePlatform(false, Platform::ODBC);
    SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
    SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
}

void RemoveTypeTables()
{
    // Reverse of the installation: the tables go first, so neither outlives the platform.
    SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
    SingletonWrapperT<SqlCDataTypeUtilities>::DeleteInstance();
    Platform::UninitializePlatform();
}
} // namespace ClientServiceTest
