// What the protocol client's service tests share: a fixture with a scrubbed environment and the service's
// settings, a thread-safe recording logger, the service's start-up records and the identity of a client error.
#pragma once

#include "DSI/IConnection.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "Support/ILogger.h"
#include "libpq/support/TestConnections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
struct VUDExecutorSetup;
}
namespace Support
{
class ErrorException;
}
} // namespace Ovrin

namespace ClientServiceTest
{
/// Keeps every formatted line ("DEBUG text"), from any thread.
class LockedLogger : public Ovrin::Support::ILogger
{
public:
    explicit LockedLogger(Ovrin::Support::LogLevel in_level = Ovrin::Support::LOG_DEBUG) : m_level(in_level) {}
    ~LockedLogger() override;

    /// The lines so far containing the text.
    std::vector<std::string> LinesWith(const std::string& in_text) const;
    std::size_t LineCount() const;

    const std::string& GetLocale() const override { return m_locale; }
    Ovrin::Support::LogLevel GetLogLevel() const override { return m_level; }
    void LogDebug(const char*, const char*, const char*, const char* in_format, ...) override;
    void LogError(const char*, const char*, const char*, const char* in_format, ...) override;
    void LogError(const char*, const char*, const char*, const Ovrin::Support::ErrorException&) override;
    void LogFatal(const char*, const char*, const char*, const char* in_format, ...) override;
    void LogFunctionEntrance(const char*, const char*, const char*) override;
    void LogInfo(const char*, const char*, const char*, const char* in_format, ...) override;
    void LogTrace(const char*, const char*, const char*, const char* in_format, ...) override;
    void LogWarning(const char*, const char*, const char*, const char* in_format, ...) override;
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Ovrin::Support::LogLevel in_level) override { m_level = in_level; }

private:
    void Add(const char* in_level, const char* in_format, va_list in_args);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    Ovrin::Support::LogLevel m_level;
    std::string m_locale = "en-US";
};

/// SQLSTATE, message key and parameters of a client error.
struct ClientFailure
{
    std::string state;
    std::string key;
    std::vector<std::string> params;
};
ClientFailure Describe(const Ovrin::Support::ErrorException& in_error);

/// A marker unique in this process (for finding this test's start-up record among others).
std::string UniqueMarker();

/// The start-up records whose text contains the marker, as raw JSON lines.
std::vector<std::string> StartupRecordsWith(const std::string& in_recordFile, const std::string& in_marker);

/// All records of a kind ("proxy", "cancel"), as raw JSON lines.
std::vector<std::string> RecordsOfKind(const std::string& in_recordFile, const std::string& in_kind);

/// "\"name\":\"value\"" as the record file writes a string member.
std::string JsonMember(const std::string& in_name, const std::string& in_value);

/// The setup of a statement's executor as the driver's statement makes it: the text, executed directly or prepared,
/// read through a server cursor or not, the cursor's name with 7 rows a fetch, and the statement name
/// ("PGODBCStmt-<number>") and execution number of in_number.
Ovrin::PostgreSQLODBC::VUDExecutorSetup StatementSetup(const std::string& in_text, bool in_direct, bool in_cursor,
                                                       const std::string& in_cursorName, std::int32_t in_number);

/// The platform and the SQL and C type tables that parameter conversion reads: installed for one test by
/// InstallTypeTables (in a fixture's SetUp), removed by RemoveTypeTables (in its TearDown).
void InstallTypeTables();
void RemoveTypeTables();

/// Each test: PG* variables removed and a temporary HOME while it runs; settings of the service's main listener
/// over TLS to "localhost" with the test CA (verify-full), the main user and its password.
class ClientService : public ::testing::Test
{
protected:
    void SetUp() override;

    /// A service value ("" when absent).
    std::string Env(const std::string& in_key) const;

    /// The driver connection's keys for the service's main listener: TLS to "localhost" with the test CA (no TLS
    /// mode given), the main user and its password.
    Ovrin::DSI::DSIConnSettingRequestMap DriverKeys() const;

    std::unique_ptr<LibpqTest::CleanEnvironment> m_environment;
    Ovrin::PostgreSQLODBC::VUDSettings m_settings;
    LockedLogger m_log;
    bool m_haveService = false;
};
} // namespace ClientServiceTest
