// VUDClient: session set-up, the commands of the session and the execution (the results: VUDClientResults.cpp).
#include "PostgreSQLODBC/API/VUDClient.h"

#include "PostgreSQLODBC/API/Internal/VUDClientErrors.h"

#include "DSI/IParameterManager.h"
#include "DSI/IParameterSource.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDConnectKeywords.h"
#include "PostgreSQLODBC/API/VUDError.h"
#include "PostgreSQLODBC/API/VUDParameterTypes.h"
#include "PostgreSQLODBC/API/VUDQueryTimer.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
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

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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

/// The reason the server reads in the CopyFail that ends a COPY FROM STDIN (its error then says "COPY from stdin
/// failed: " and this).
constexpr const char* COPY_FAIL_REASON = "the ODBC driver does not send COPY data";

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

/// The notice hook of a read whose notices are kept for later: each text is appended to the vector the hook is given
/// (a notice that cannot be kept is lost: the library cannot carry an exception).
void KeepNotice(void* io_texts, const char* in_message)
{
    try
    {
        static_cast<std::vector<std::string>*>(io_texts)->emplace_back(in_message != nullptr ? in_message : "");
    }
    catch (...)
    {
    }
}

/// Another notice hook of the connection for a scope, and the one installed before it again at the end: under the
/// exchange, for a scope that gives the exchange up only at its end.
class NoticeHookScope
{
public:
    NoticeHookScope(pg_conn* io_conn, PQnoticeProcessor in_hook, void* in_argument, const void* in_installedArgument,
                    PQnoticeProcessor in_fallbackHook, void* in_fallbackArgument)
        : m_conn(io_conn), m_previous(PQsetNoticeProcessor(io_conn, in_hook, in_argument)),
          m_previousArgument(const_cast<void*>(in_installedArgument))
    {
        // A connection starts with the connection's own hook: one without a hook gets that one back.
        if (m_previous == nullptr)
        {
            m_previous = in_fallbackHook;
            m_previousArgument = in_fallbackArgument;
        }
    }
    ~NoticeHookScope() { (void)PQsetNoticeProcessor(m_conn, m_previous, m_previousArgument); }

    NoticeHookScope(const NoticeHookScope&) = delete;
    NoticeHookScope& operator=(const NoticeHookScope&) = delete;

private:
    pg_conn* m_conn;
    PQnoticeProcessor m_previous;
    void* m_previousArgument;
};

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
    // cannot redirect the session (and its password) to another server or weaken its TLS options. The notices of
    // the start-up (the options, the TLS set-up, the server's) become the connection's diagnostics and log lines.
    m_connectionNotices = VUDNoticeSink{
        m_parentConnection != nullptr ? m_parentConnection->GetConnectionIWarningListener() : nullptr, m_log};
    m_conn = PQconnectdbParamsWithNotices(names.data(), values.data(), 0, &PostNotice, &m_connectionNotices);
    m_installedNoticeArgument = &m_connectionNotices;
    if (PQstatus(m_conn) == CONNECTION_BAD)
    {
        const VUDError error(m_conn, true);
        PQfinish(m_conn);
        m_conn = nullptr;
        ThrowFromError(Msg::PostgreSQLODBC::VUDConnectionError, error);
    }
    // The session commands of the connect belong to the login: they get what the start-up left of its time-out on
    // the address the session opened on, and a server that stays silent past it has the connection given up.
    PQsetWaitLimit(m_conn, PQconnectTimeLeft(m_conn), 0);
    (void)PQsetClientEncoding(m_conn, VUD_CLIENT_ENCODING);
    CheckLoginCommand();
    // Made here, on the connecting thread: a cancel from another thread then reads only this request, never the
    // connection that the executing thread is using.
    m_cancel = PQgetCancel(m_conn);
    m_dbmsFlavor = 1;
    OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "VUDClient", "Server PostgreSQL Type: %s",
                   VUDProductUtils::GetDataSourceName(false).GetAsUTF8().c_str());
}

VUDClient::~VUDClient()
{
    m_timer.reset();
    PQfreeCancel(m_cancel);
    if (m_conn != nullptr)
        PQfinish(m_conn);
}

void VUDClient::CheckLoginCommand()
{
    if (PQstatus(m_conn) != CONNECTION_BAD)
        return;
    // The library's text of this loss, whatever state an earlier command of the session left: 08S01, as for a start-up
    // that runs out of its time-out.
    const VUDError error(ovrin_wstring::CreateFromUTF8(LibraryText(PQerrorMessage(m_conn))), std::string(),
                         CONNECTION_BAD, std::string(), true);
    OVRIN_LOG_ERROR(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "CheckLoginCommand",
                    "The session was lost in the commands of the connect: %s", error.GetMessage().GetAsUTF8().c_str());
    PQfinish(m_conn);
    m_conn = nullptr;
    ThrowFromError(Msg::PostgreSQLODBC::VUDConnectionError, error);
}

void VUDClient::EndLoginCommands()
{
    CheckLoginCommand();
    PQsetWaitLimit(m_conn, -1, 0);
}

void VUDClient::CheckConnectionStatus() const
{
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
}

void VUDClient::CheckConnectionStatusInExchange() const
{
    const ConnStatusType status = PQstatus(m_conn);
    if (status == CONNECTION_OK)
        return;
    ForgetWaitingCloses();
    const VUDError error(ConnStatusTypeToString(status), LibraryText(PQsqlState(m_conn)), status, std::string(), false);
    ThrowFromError(Msg::PostgreSQLODBC::VUDConnectionDead, error);
}

PGTransactionStatusType VUDClient::GetTransactionStatus() const
{
    CriticalSectionLock exchange(m_exchangeLock);
    return PQtransactionStatus(m_conn);
}

Support::PlainStringRule VUDClient::GetPlainStringRule() const
{
    CriticalSectionLock exchange(m_exchangeLock);
    // The count starts above 0 once the server reported anything: a first reading always looks the setting up.
    const unsigned int changes = PQparameterStatusChanges(m_conn);
    if (changes == m_plainRuleReadAt && changes != 0)
        return m_plainRule;
    const char* conforming = PQparameterStatus(m_conn, "standard_conforming_strings");
    m_plainRule = conforming != nullptr && std::strcmp(conforming, "on") == 0
                      ? Support::PlainStringRule::STANDARD
                      : Support::PlainStringRule::BACKSLASH_ESCAPES;
    m_plainRuleReadAt = changes;
    return m_plainRule;
}

std::pair<ConnStatusType, int> VUDClient::GetConnectionHealth() const
{
    CriticalSectionLock exchange(m_exchangeLock);
    const ConnStatusType status = PQstatus(m_conn);
    return {status, pqReadReady(m_conn)};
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
    std::int32_t version = m_extendedProtocolVersion.load(std::memory_order_relaxed);
    if (version == UNREAD_PROTOCOL_VERSION)
    {
        version = Support::NumberConverter::ConvertStringToInt32(LibraryText(PQextendedProtocolVersion(m_conn)), true);
        m_extendedProtocolVersion.store(version, std::memory_order_relaxed);
    }
    return version;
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

void VUDClient::DiscardPendingResults(std::int32_t in_executionNumber)
{
    {
        // Another execution's results are not this one's to read: nothing waits for that execution's exchange.
        CriticalSectionLock lock(m_lock);
        if (m_executionNumber != in_executionNumber && m_executionNumber >= 0)
            return;
    }
    CriticalSectionLock exchange(m_exchangeLock);
    CriticalSectionLock lock(m_lock);
    if (m_executionNumber != in_executionNumber && m_executionNumber >= 0)
        return;
    // Every copy met on the way was ended (TakeNextResult); one that could not be would answer again and again, so
    // the reading stops at it.
    while (TakeNextResult() != nullptr && !m_unendedCopy)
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
    m_unendedCopy = false;
    HeldResult held;
    std::uint64_t position = 0;
    bool noticesHeld = false;
    {
        CriticalSectionLock lock(m_lock);
        const bool fromHeld = !m_heldResults.empty();
        if (fromHeld)
        {
            held.result.Reset(m_heldResults.front().result.Release());
            held.row = std::move(m_heldResults.front().row);
            m_heldResults.pop_front();
        }
        // The notices that came with the result (or, reading past the held results, after the last of them).
        position = fromHeld ? m_heldServed++ : m_heldCount;
        noticesHeld = !m_heldNotices.empty();
    }
    // They reach the reader now, under its own notice hook, as they would have had it read them off the connection.
    if (noticesHeld)
        PostHeldNotices(position);
    if (held.row)
    {
        // The current result is the row before it of the same stream (see HoldPendingResults): its cells now point
        // at this row's own.
        OVRIN_ASSERT_MSG(m_currentResult.Get() != nullptr &&
                             PQresultStatus(m_currentResult.Get()) == RESULT_SINGLE_TUPLE &&
                             static_cast<std::size_t>(PQnfields(m_currentResult.Get())) == held.row->lengths.size(),
                         "%s", "a held row follows a single row of its stream");
        pg_cell* cells = PQgetRowIter(m_currentResult.Get())[0];
        std::size_t offset = 0;
        for (std::size_t c = 0; c < held.row->lengths.size(); ++c)
        {
            const std::int32_t length = held.row->lengths[c];
            cells[c].len = length;
            cells[c].value = held.row->text.data() + offset;
            offset += (length < 0 ? 0 : static_cast<std::size_t>(length)) + 1;
        }
        m_servedRow = std::move(held.row);
        return m_currentResult.Get();
    }
    const bool fromLibrary = held.result.Get() == nullptr;
    m_currentResult.Reset(fromLibrary ? PQgetResult(m_conn) : held.result.Release());
    m_servedRow.reset();
    if (fromLibrary && m_currentResult.Get() == nullptr)
        KeepClientEncoding();
    // A copy read off the connection here is ended at once (a held one was ended when it was held).
    if (fromLibrary && IsCopyStatus(PQresultStatus(m_currentResult.Get())))
    {
        m_metCopy = true;
        EndCopy(PQresultStatus(m_currentResult.Get()));
    }
    return m_currentResult.Get();
}

void VUDClient::TakeHeldNotices(std::uint64_t in_position, std::vector<std::string>& out_texts)
{
    while (!m_heldNotices.empty() && m_heldNotices.front().position <= in_position)
    {
        out_texts.push_back(std::move(m_heldNotices.front().text));
        m_heldNotices.pop_front();
    }
}

void VUDClient::PostHeldNotices(std::uint64_t in_position)
{
    std::vector<std::string> notices;
    {
        CriticalSectionLock lock(m_lock);
        TakeHeldNotices(in_position, notices);
    }
    PostNotices(notices);
}

void VUDClient::PostNotices(const std::vector<std::string>& in_texts)
{
    if (in_texts.empty() || m_conn == nullptr)
        return;
    // The installed hook (asked for without a change) with the argument it was given.
    const PQnoticeProcessor hook = PQsetNoticeProcessor(m_conn, nullptr, nullptr);
    if (hook == nullptr)
        return;
    for (const std::string& text : in_texts)
        hook(const_cast<void*>(m_installedNoticeArgument), text.c_str());
}

void VUDClient::CheckClientEncoding(unsigned int in_changes)
{
    const char* reported = PQparameterStatus(m_conn, "client_encoding");
    if (reported == nullptr || std::strcmp(reported, VUD_CLIENT_ENCODING) == 0)
    {
        m_encodingCheckedAt = in_changes;
        return;
    }
    const std::string changed = reported;
    {
        CriticalSectionLock lock(m_lock);
        m_encodingChangedBy = m_executionNumber.load();
        m_changedEncoding = changed;
    }
    DeferWaitingCloses();
    const bool restored = PQsetClientEncoding(m_conn, VUD_CLIENT_ENCODING) == 0;
    OVRIN_LOG_WARNING(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "KeepClientEncoding",
                      "The server reports the client encoding %s, which the driver does not exchange text in: %s",
                      changed.c_str(), restored ? "it was set back to UTF8" : "setting it back to UTF8 failed");
}

void VUDClient::ThrowClientEncodingChange(std::int32_t in_executionNumber)
{
    std::string changed;
    {
        CriticalSectionLock lock(m_lock);
        if (m_encodingChangedBy != in_executionNumber || in_executionNumber < 0)
            return;
        m_encodingChangedBy = -1;
        changed.swap(m_changedEncoding);
    }
    OVRIN_THROW(ErrorException(
        Support::DIAG_OPTL_FEAT_NOT_IMPLD, VUD_ERROR, Msg::PostgreSQLODBC::VUDClientEncodingChanged,
        MakeMessageParams(Msg::PostgreSQLODBC::VUDClientEncodingChanged, ovrin_wstring::CreateFromUTF8(changed))));
}

bool VUDClient::IsCopyStatus(ExecStatusType in_status)
{
    return in_status == RESULT_COPY_IN || in_status == RESULT_COPY_OUT || in_status == RESULT_COPY_BOTH;
}

void VUDClient::EndCopy(ExecStatusType in_status)
{
    // The application cannot take part in a copy through ODBC: the server's copy is ended at once, and what it still
    // sends (its data, the copy's outcome, the later statements of the text) is read as the execution's next results.
    const int ended = PQabandonCopy(m_conn, COPY_FAIL_REASON);
    m_unendedCopy = ended != 1;
    OVRIN_LOG_WARNING(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "EndCopy",
                      "The statement began a COPY (result status %d), which the driver does not take part in: %s",
                      static_cast<int>(in_status),
                      ended == 1 ? "the COPY was ended" : "the COPY could not be ended, the connection was given up");
}

void VUDClient::HoldPendingResults()
{
    CriticalSectionLock exchange(m_exchangeLock);
    // A single row that follows a single row of the same shape (the current one, or the last held) is kept as its
    // cells alone: a library result costs kilobytes, and a stream read to its end may hold millions of rows.
    const auto singleRow = [](const pg_result* in_result)
    { return in_result != nullptr && PQresultStatus(in_result) == RESULT_SINGLE_TUPLE; };
    const pg_result* last = m_currentResult.Get();
    bool lastIsRow = singleRow(last);
    {
        CriticalSectionLock lock(m_lock);
        for (auto held = m_heldResults.rbegin(); held != m_heldResults.rend(); ++held)
        {
            if (held->result.Get() == nullptr)
                continue; // a held row: the result before it gives the shape
            last = held->result.Get();
            lastIsRow = singleRow(last);
            break;
        }
    }
    if (m_conn == nullptr)
        return;
    // The notices that come with the results are the execution's, for its reads of them: kept with the result each
    // came before (or with), instead of going now to whatever hook is installed, which may be another's (or the
    // execution's own, whose next call would clear them before it reads the rows they belong to).
    std::vector<std::string> notices;
    const auto keepNotices = [&]
    {
        CriticalSectionLock lock(m_lock);
        for (std::string& text : notices)
            m_heldNotices.push_back(HeldNotice{m_heldCount, std::move(text)});
        notices.clear();
    };
    const NoticeHookScope hook(m_conn, &KeepNotice, &notices, m_installedNoticeArgument, &PostNotice,
                               &m_connectionNotices);
    while (pg_result* result = PQgetResult(m_conn))
    {
        HeldResult held;
        const ExecStatusType status = PQresultStatus(result);
        if (status == RESULT_SINGLE_TUPLE && lastIsRow && PQnfields(result) == PQnfields(last))
        {
            held.row = std::make_unique<HeldRow>();
            const int columns = PQnfields(result);
            held.row->lengths.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c)
            {
                const pg_cell cell = PQgetCell(result, 0, c);
                held.row->lengths.push_back(cell.len);
                if (cell.len > 0)
                    held.row->text.append(cell.value, static_cast<std::size_t>(cell.len));
                held.row->text.push_back('\0');
            }
            PQclear(result);
        }
        else
        {
            held.result.Reset(result);
            last = result;
            lastIsRow = status == RESULT_SINGLE_TUPLE;
        }
        keepNotices();
        {
            CriticalSectionLock lock(m_lock);
            m_heldResults.emplace_back();
            m_heldResults.back().result.Reset(held.result.Release());
            m_heldResults.back().row = std::move(held.row);
            ++m_heldCount;
        }
        // A copy is ended as it is read, and held as the mark of the execution's failure; its outcome and the later
        // statements' results follow it. One that could not be ended leaves nothing more to read.
        if (IsCopyStatus(status))
        {
            m_metCopy = true;
            EndCopy(status);
            if (m_unendedCopy)
                break;
        }
    }
    // What came after the last result: for the read past the held results.
    keepNotices();
}

void VUDClient::ForgetResults()
{
    m_metCopy = false;
    bool noticesHeld = false;
    std::uint64_t position = 0;
    {
        CriticalSectionLock lock(m_lock);
        position = m_heldCount;
        m_heldServed = m_heldCount;
        m_heldResults.clear();
        // A change an earlier command of the execution noted and nothing reported belongs to that command.
        m_encodingChangedBy = -1;
        noticesHeld = !m_heldNotices.empty();
    }
    // The notices held with results that are released unread still reach the execution.
    if (noticesHeld)
        PostHeldNotices(position);
    m_currentResult.Reset();
    m_servedRow.reset();
    DeferWaitingCloses();
}

void VUDClient::ExecuteDirect(const std::string& in_sql, std::vector<DSI::IParameterSource*>& in_params,
                              std::int32_t in_executionNumber, const std::vector<Oid>& in_typeHints,
                              const std::vector<Oid>& in_describedTypes, std::uint64_t in_parameterSet)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    ForgetResults();
    m_reusePreparedResults = false;
    TakeProcedureTypes();
    int sent = 0;
    if (in_params.empty())
        sent = PQsendQuery(m_conn, in_sql.c_str());
    else
    {
        ResetParamArrays(in_params.size(), nullptr, 0);
        ConvertParamSourcesToPostgreSQLParams(in_params, 0, in_typeHints, in_executionNumber, in_parameterSet);
        ConvertSQLTypesToOIDs(in_params, 0, in_typeHints, in_describedTypes);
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
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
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

PGTransactionStatusType VUDClient::ExecuteTransaction(const std::string& in_sql, TransactionEnd in_end,
                                                      CommandNotices in_notices)
{
    // Outside the execution lock, from whichever thread: the command waits for no execution, only for an exchange
    // under way (a fetch reading from the server), whose reads it must not run into. The execution that holds the lock
    // may be another thread's, with a result that stays open until the application's next call on it; waiting for it
    // would wait for ever.
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    {
        CriticalSectionLock lock(m_lock);
        // What the running execution set for itself stays its own; between executions the command reads under the
        // connection's own notice hook, as any exchange of no execution does.
        if (m_executionNumber == -1 || m_executionOwner == std::this_thread::get_id())
            m_reusePreparedResults = false;
        if (m_executionNumber == -1 && m_conn != nullptr && m_installedNoticeArgument != &m_connectionNotices)
        {
            (void)PQsetNoticeProcessor(m_conn, &PostNotice, &m_connectionNotices);
            m_installedNoticeArgument = &m_connectionNotices;
        }
    }
    // A result set of the running execution stays open across the command (cursors are preserved): the result it
    // reads stays the current one, and whatever the connection still carries for it (single rows of a stream, a
    // cursor's next block, the later statements' results) is read first and served to it afterwards, in order, under
    // the execution's own time limit.
    HoldPendingResults();
    // The command's own notices (a deferred trigger's at a COMMIT, a warning of a SET) are the connection's, for the
    // function that sends it, even while another execution runs, whose hook is installed: under that hook they would
    // become the running statement's records, which its next call clears unread.
    std::optional<NoticeHookScope> commandNotices;
    if (CommandNotices::CONNECTION == in_notices && m_conn != nullptr)
    {
        CriticalSectionLock lock(m_lock);
        if (m_executionNumber != -1)
        {
            const auto route = m_noticeRoutes.find(m_executionNumber);
            void* sink = route != m_noticeRoutes.end() && route->second.connectionArgument != nullptr
                             ? route->second.connectionArgument
                             : &m_connectionNotices;
            commandNotices.emplace(m_conn, &PostNotice, sink, m_installedNoticeArgument, &PostNotice,
                                   &m_connectionNotices);
        }
    }
    // The command is the session's: a limit of the running execution (the exchange falls between two of one of its
    // steps) neither bounds its wait nor cancels it; a limit that passes meanwhile cancels once the answer is read.
    OutsideRunningLimit outside(*this);
    const PGTransactionStatusType before = PQtransactionStatus(m_conn);
    if (in_end != TransactionEnd::NONE && before == TRANS_IDLE)
    {
        // No transaction to end (its statements were never sent, or the server ended it: the application's own
        // COMMIT, a COMMIT it refused): a COMMIT or ROLLBACK would only be answered with a warning.
        NoteTransactionEnd(in_end, before, false);
        return before;
    }
    // The closes that wait go with the command: everything the running execution's results still carried was read.
    DeferWaitingCloses();
    if (PQsendQuery(m_conn, in_sql.c_str()) == 0)
        ThrowExecuteError();
    // The command's own results never become the current one, and its failure is the command's alone: the running
    // execution keeps its lock and its results.
    AutoPQResult result;
    result.Reset(PQgetResult(m_conn));
    std::unique_ptr<VUDError> error;
    if (result.Get() != nullptr && IsErrorStatus(PQresultStatus(result.Get())))
        error = std::make_unique<VUDError>(m_conn, false);
    while (result.Get() != nullptr)
    {
        // A copy would answer again and again: it is ended, and what follows it read away.
        if (IsCopyStatus(PQresultStatus(result.Get())))
        {
            EndCopy(PQresultStatus(result.Get()));
            if (m_unendedCopy)
                break;
        }
        result.Reset(PQgetResult(m_conn));
    }
    // The running execution's results held before the command may have carried a change of the client encoding.
    if (!m_unendedCopy)
        KeepClientEncoding();
    NoteTransactionEnd(in_end, before, error != nullptr);
    if (!error)
        return before;
    const std::string detail = error->GetDetailedErrorMessage().GetAsUTF8();
    OVRIN_LOG_ERROR(m_log, VUD_LOG_NAMESPACE, CLIENT_CLASS, "ExecuteTransaction", "Error message from server: %s",
                    detail.c_str());
    ThrowFromError(Msg::PostgreSQLODBC::VUDExecuteError, *error);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
