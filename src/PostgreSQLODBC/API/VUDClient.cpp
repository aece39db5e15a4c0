// VUDClient: session set-up, the execution lock and the reading of results.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "PostgreSQLODBC/API/Internal/VUDClientErrors.h"

#include "DSI/IParameterManager.h"
#include "DSI/IParameterSource.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDConnectKeywords.h"
#include "PostgreSQLODBC/API/VUDError.h"
#include "PostgreSQLODBC/API/VUDParameterTypes.h"
#include "PostgreSQLODBC/API/VUDQueryTimer.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/SQLState.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <array>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Internal::LibraryText;
using Internal::ThrowFromError;
using Support::CriticalSectionLock;
using Support::ErrorException;
using Support::MakeMessageParams;
using Support::ovrin_wstring;
using Support::SQLState;

namespace
{
const char* const CLIENT_CLASS = "VUDClient";

/// The status names of ConnStatusTypeToString, indexed by status.
constexpr std::array<const wchar_t*, 9> STATUS_NAMES = {L"CONNECTION_OK",
                                                        L"CONNECTION_BAD",
                                                        L"CONNECTION_STARTED",
                                                        L"CONNECTION_MADE",
                                                        L"CONNECTION_AWAITING_RESPONSE",
                                                        L"CONNECTION_AUTH_OK",
                                                        L"CONNECTION_SETENV",
                                                        L"CONNECTION_SSL_STARTUP",
                                                        L"CONNECTION_NEEDED"};
static_assert(CONNECTION_NEEDED + 1 == STATUS_NAMES.size(), "one name per status up to CONNECTION_NEEDED");

/// The settings that must not be empty when the identity login is off: the key named and whether it is missing.
void CheckRequiredSettings(const VUDSettings& in_settings)
{
    const auto fail = [](const wchar_t* in_key)
    {
        OVRIN_THROW(ErrorException(Support::DIAG_GENERAL_ERROR, VUD_ERROR, Msg::PostgreSQLODBC::VUDEmptyKeyError,
                                   MakeMessageParams(Msg::PostgreSQLODBC::VUDEmptyKeyError, ovrin_wstring(in_key))));
    };
    if (!in_settings.m_kelmAuthentication)
    {
        if (in_settings.m_user.empty())
            fail(L"UID");
        if (in_settings.m_password.empty() && !in_settings.m_useKerberos && in_settings.m_sslClientCertPath.IsEmpty() &&
            in_settings.m_sslClientKeyPath.IsEmpty())
            fail(L"PWD");
        if (in_settings.m_server.empty())
            fail(L"Server");
    }
    if (in_settings.m_database.empty())
        fail(L"Database");
}
} // namespace

VUDClient::VUDClient(const VUDSettings& in_settings, Support::ILogger* in_log, VUDConnection* in_parent)
    : m_settings(in_settings), m_log(in_log), m_parentConnection(in_parent)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "VUDClient");
    CheckRequiredSettings(m_settings);

    VUDConnectEnvironment environment;
    environment.driverVersion = VUDProductUtils::GetDriverVersionInfo().GetAsUTF8();
    environment.osVersion = VUDConnectKeywords::GetOsVersion();
    environment.defaultRootCert = VUDProductUtils::GetDefaultCaFile().GetAsUTF8();
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "VUDClient", "os_version: %s",
                    environment.osVersion.c_str());
    const std::vector<VUDConnectKeyword> keywords = VUDConnectKeywords::Build(m_settings, environment);

    std::vector<const char*> names;
    std::vector<const char*> values;
    names.reserve(keywords.size() + 1);
    values.reserve(keywords.size() + 1);
    for (const VUDConnectKeyword& keyword : keywords)
    {
        names.push_back(keyword.first.c_str());
        values.push_back(keyword.second.c_str());
        if (keyword.first == "connect_timeout")
            OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "VUDClient",
                            "ConnectionTimeout: %u, connect_timeout: %s", m_settings.m_connectionTimeout,
                            keyword.second.c_str());
    }
    names.push_back(nullptr);
    values.push_back(nullptr);

    // No expansion of the database name: a value that reads like a connection string stays a database name and
    // cannot redirect the session (and its password) to another server or weaken its TLS options.
    m_conn = PQconnectdbParams(names.data(), values.data(), 0);
    if (PQstatus(m_conn) == CONNECTION_BAD)
    {
        const VUDError error(m_conn, true);
        PQfinish(m_conn);
        m_conn = nullptr;
        ThrowFromError(Msg::PostgreSQLODBC::VUDConnectionError, error);
    }
    (void)PQsetClientEncoding(m_conn, "UTF8");
    m_dbmsFlavor = 1;
    OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "VUDClient", "Server PostgreSQL Type: %s",
                   VUDProductUtils::GetDataSourceName(false).GetAsUTF8().c_str());
}

VUDClient::~VUDClient()
{
    m_timer.reset();
    if (m_timeLimitCancel != nullptr)
        PQfreeCancel(m_timeLimitCancel);
    if (m_conn != nullptr)
        PQfinish(m_conn);
}

void VUDClient::CheckConnectionStatus() const
{
    const ConnStatusType status = PQstatus(m_conn);
    if (status == CONNECTION_OK)
        return;
    const VUDError error(ConnStatusTypeToString(status), LibraryText(PQsqlState(m_conn)), status, std::string(), false);
    ThrowFromError(Msg::PostgreSQLODBC::VUDConnectionDead, error);
}

ovrin_wstring VUDClient::ConnStatusTypeToString(ConnStatusType in_status)
{
    const auto index = static_cast<std::size_t>(in_status);
    return index < STATUS_NAMES.size() ? ovrin_wstring(STATUS_NAMES[index])
                                       : ovrin_wstring(L"CONNECTION_STATUS_UNKNOWN");
}

bool VUDClient::IsODBC3() const
{
    return m_settings.m_isODBC3;
}

const ovrin_wstring& VUDClient::GetApplicationName() const
{
    return m_settings.m_applicationName;
}

ovrin_wstring VUDClient::GetDatabase()
{
    CheckConnectionStatus();
    return ovrin_wstring::CreateFromUTF8(LibraryText(PQdb(m_conn)));
}

ovrin_wstring VUDClient::GetDatabaseVersion()
{
    CheckConnectionStatus();
    const int version = PQserverVersion(m_conn);
    const std::string text = Support::NumberConverter::ConvertInt32ToString(version / 10000) + "." +
                             Support::NumberConverter::ConvertInt32ToString((version % 10000) / 100) + "." +
                             Support::NumberConverter::ConvertInt32ToString(version % 100);
    return ovrin_wstring::CreateFromUTF8(text);
}

std::int32_t VUDClient::GetExtendedProtocolVersion()
{
    CheckConnectionStatus();
    return Support::NumberConverter::ConvertStringToInt32(LibraryText(PQextendedProtocolVersion(m_conn)), true);
}

std::int32_t VUDClient::GetDbmsFlavor() const
{
    CheckConnectionStatus();
    return m_dbmsFlavor;
}

ovrin_wstring VUDClient::GetHost()
{
    CheckConnectionStatus();
    const char* host = PQhost(m_conn);
    return host != nullptr ? ovrin_wstring::CreateFromUTF8(host) : ovrin_wstring::CreateFromUTF8(m_settings.m_server);
}

// Execution lock ------------------------------------------------------------------------------------------------

void VUDClient::CheckForValidExecutionNumber(std::int32_t in_executionNumber)
{
    std::int32_t current = -1;
    {
        CriticalSectionLock lock(m_lock);
        if (m_executionNumber == in_executionNumber)
            return;
        if (m_settings.m_enforceSingleStatement && m_executionNumber != -1)
            OVRIN_THROW(ErrorException(Support::DIAG_TOO_MANY_HANDLES, VUD_ERROR,
                                       Msg::PostgreSQLODBC::VUDConcurrentStatementError));
        current = m_executionNumber;
    }
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "CheckForValidExecutionNumber",
                    "Current execution number: %i. New execution number %i will wait for current execution to finish.",
                    current, in_executionNumber);
    // The thread that holds the semaphore does not wait for it again: a second execution it starts fails below
    // instead of waiting for itself.
    const std::thread::id self = std::this_thread::get_id();
    bool ownsSemaphore = false;
    {
        CriticalSectionLock lock(m_lock);
        ownsSemaphore = m_executionOwner == self;
    }
    if (!ownsSemaphore)
    {
        m_executionSemaphore.Down();
        CriticalSectionLock lock(m_lock);
        m_executionOwner = self;
    }
    CriticalSectionLock lock(m_lock);
    if (m_executionNumber != -1)
        OVRIN_THROW(ErrorException(Support::DIAG_TOO_MANY_HANDLES, VUD_ERROR,
                                   Msg::PostgreSQLODBC::VUDConcurrentStatementError));
    m_executionNumber = in_executionNumber;
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "CheckForValidExecutionNumber",
                    "Updated current execution number to: %i", in_executionNumber);
}

void VUDClient::FinishExecution(std::int32_t in_executionNumber)
{
    CriticalSectionLock lock(m_lock);
    // -1 is "no execution": finishing it would raise the semaphore of a free lock and let two executions in.
    if (in_executionNumber == -1 || m_executionNumber != in_executionNumber)
        return;
    m_executionNumber = -1;
    m_executionOwner = std::thread::id();
    m_executionSemaphore.Up();
    OVRIN_LOG_DEBUG(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "FinishExecution",
                    "Execution number: %i has left the execution lock.", in_executionNumber);
}

void VUDClient::DiscardPendingResults(std::int32_t in_executionNumber)
{
    CriticalSectionLock lock(m_lock);
    if (m_executionNumber != in_executionNumber && m_executionNumber >= 0)
        return;
    while (TakeNextResult() != nullptr)
    {
    }
}

// Execution -----------------------------------------------------------------------------------------------------

void VUDClient::ThrowExecuteError() const
{
    ThrowFromError(Msg::PostgreSQLODBC::VUDExecuteError, VUDError(m_conn, false));
}

void VUDClient::ApplySingleRowMode()
{
    if (m_settings.m_singleRowMode && !m_copyRows && PQsetSingleRowMode(m_conn) == 0)
        ThrowExecuteError();
}

pg_result* VUDClient::TakeNextResult()
{
    m_currentResult.Reset(PQgetResult(m_conn));
    return m_currentResult.Get();
}

void VUDClient::ExecuteDirect(const std::string& in_sql, std::vector<DSI::IParameterSource*>& in_params,
                              std::int32_t in_executionNumber, const std::vector<Oid>& in_typeHints)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CheckConnectionStatus();
    m_currentResult.Reset();
    m_reusePreparedResults = false;
    TakeProcedureTypes();
    int sent = 0;
    if (in_params.empty())
        sent = PQsendQuery(m_conn, in_sql.c_str());
    else
    {
        ConvertParamSourcesToPostgreSQLParams(in_params, 0, in_typeHints, in_executionNumber);
        m_paramTypes.assign(in_params.size(), 0);
        ConvertSQLTypesToOIDs(in_params, 0, in_typeHints);
        m_paramFormats.resize(in_params.size(), 0);
        m_paramLengths.resize(in_params.size(), 0);
        sent = PQsendQueryParams(m_conn, in_sql.c_str(), static_cast<int>(in_params.size()), m_paramTypes.data(),
                                 m_paramValues.data(), m_paramLengths.data(), m_paramFormats.data(), 0);
    }
    if (sent == 0)
        ThrowExecuteError();
    ApplySingleRowMode();
}

VUDResultSetPtr VUDClient::ExecuteDirect(const std::string& in_sql, std::int32_t in_executionNumber,
                                         bool in_discardResults)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CheckConnectionStatus();
    VUDResultSetPtr resultSet;
    try
    {
        std::vector<DSI::IParameterSource*> noParams;
        ExecuteDirect(in_sql, noParams, in_executionNumber);
        resultSet = GetNextResult(in_executionNumber);
    }
    catch (const ErrorException&)
    {
        OVRIN_ERROR_TRACE();
        DiscardPendingResults(in_executionNumber);
        return VUDResultSetPtr();
    }
    if (!in_discardResults)
        return resultSet;
    resultSet.reset();
    DiscardPendingResults(in_executionNumber);
    return VUDResultSetPtr();
}

void VUDClient::ExecuteTransaction(const std::string& in_sql)
{
    CheckConnectionStatus();
    m_currentResult.Reset();
    m_reusePreparedResults = false;
    DiscardPendingResults(m_executionNumber);
    if (PQsendQuery(m_conn, in_sql.c_str()) == 0)
        ThrowExecuteError();
    ApplySingleRowMode();
    if (TakeNextResult() == nullptr)
        return;
    CheckForErrorResult();
    DiscardPendingResults(m_executionNumber);
}

// Results -------------------------------------------------------------------------------------------------------

VUDResultSetPtr VUDClient::GetNextResult(std::int32_t in_executionNumber, VUDResultColumnCache* in_columns)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CheckConnectionStatus();
    pg_result* result = TakeNextResult();
    if (result == nullptr)
        return VUDResultSetPtr();
    CheckForErrorResult();
    return VUDResultSetSeam::Create(*this, result, m_log, false, IsODBC3(), in_executionNumber, m_maxRows, in_columns);
}

void VUDClient::CheckForErrorResult()
{
    const int status = static_cast<int>(PQresultStatus(m_currentResult.Get()));
    // 5 is the library's bad-response status, which it never produces but an error result would carry.
    if (status != 5 && status != RESULT_NONFATAL_ERROR && status != RESULT_FATAL_ERROR)
        return;
    const VUDError error(m_conn, false);
    DiscardPendingResults(m_executionNumber);
    FinishExecution(m_executionNumber);
    const std::string detail = error.GetDetailedErrorMessage().GetAsUTF8();
    OVRIN_LOG_ERROR(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "CheckForErrorResult", "Error message from server: %s",
                    detail.c_str());
    ThrowFromError(Msg::PostgreSQLODBC::VUDExecuteError, error);
}

bool VUDClient::MoveToNextRow(pg_result*& out_row, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CheckConnectionStatus();
    pg_result* result = TakeNextResult();
    if (result == nullptr)
        return false;
    switch (PQresultStatus(result))
    {
    case RESULT_SINGLE_TUPLE:
        out_row = result;
        return true;
    case RESULT_TUPLES_OK:
        out_row = nullptr;
        return false;
    default:
        ThrowExecuteError();
    }
}

void VUDClient::AddNextResultRowCount(VUDResultSet* in_target, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CheckConnectionStatus();
    pg_result* result = TakeNextResult();
    if (result == nullptr)
        return;
    CheckForErrorResult();
    VUDResultSetPtr wrapper =
        VUDResultSetSeam::Create(*this, result, m_log, false, IsODBC3(), in_executionNumber, m_maxRows);
    VUDResultSetSeam::AddRowCount(*in_target, VUDResultSetSeam::GetRowCount(*wrapper));
}

// Cancel and declare/fetch state --------------------------------------------------------------------------------

void VUDClient::Cancel()
{
    CheckConnectionStatus();
    std::array<char, 256> errorBuffer{};
    pg_cancel* cancel = PQgetCancel(m_conn);
    const int sent = PQcancel(cancel, errorBuffer.data(), static_cast<int>(errorBuffer.size()));
    PQfreeCancel(cancel);
    if (sent != 0)
        return;
    const VUDError error(ovrin_wstring::CreateFromUTF8(errorBuffer.data()), LibraryText(PQsqlState(m_conn)),
                         PQstatus(m_conn), std::string(), false);
    ThrowFromError(Msg::PostgreSQLODBC::VUDCancelError, error);
}

VUDClient::TimeLimit::TimeLimit(VUDClient& io_client, std::uint64_t in_seconds)
    : m_client(io_client), m_seconds(in_seconds), m_running(false)
{
    if (0 == in_seconds || m_client.m_conn == nullptr)
        return;
    // The request is made here, on the connection's thread; the watcher only sends it.
    pg_cancel* cancel = PQgetCancel(m_client.m_conn);
    if (cancel == nullptr)
        return;
    if (!m_client.m_timer)
    {
        m_client.m_timer = std::make_unique<VUDQueryTimer>(
            [&client = m_client]
            {
                std::array<char, 256> errorBuffer{};
                if (PQcancel(client.m_timeLimitCancel, errorBuffer.data(), static_cast<int>(errorBuffer.size())) == 0)
                    OVRIN_LOG_WARNING(client.m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "TimeLimit",
                                      "The cancel request of the query time-out failed: %s", errorBuffer.data());
            });
    }
    m_client.m_timeLimitCancel = cancel;
    m_client.m_timer->Arm(in_seconds);
    m_running = true;
}

VUDClient::TimeLimit::~TimeLimit()
{
    (void)End();
}

bool VUDClient::TimeLimit::End()
{
    if (!m_running)
        return false;
    m_running = false;
    const bool expired = m_client.m_timer->Disarm();
    PQfreeCancel(m_client.m_timeLimitCancel);
    m_client.m_timeLimitCancel = nullptr;
    if (expired)
        OVRIN_LOG_INFO(m_client.m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "TimeLimit",
                       "The query time-out of %llu seconds passed: the statement was cancelled",
                       static_cast<unsigned long long>(m_seconds));
    return expired;
}

void VUDClient::TimeLimit::ThrowIfExpired()
{
    if (!End())
        return;
    OVRIN_THROW(Support::ErrorException(Support::DIAG_TIMEOUT_EXPIRED, VUD_ERROR, Msg::PostgreSQLODBC::VUDQueryTimeout,
                                        std::vector<ovrin_wstring>{ovrin_wstring(std::to_wstring(m_seconds).c_str())},
                                        -1, -1));
}

void VUDClient::SetCursorName(const std::string& in_name, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    m_cursorName = in_name;
}

void VUDClient::SetDeclareFetch(bool in_on, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    m_declareFetch = in_on;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
