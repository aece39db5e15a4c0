// VUDSessionCommands: the session statements of the connection and the answers it reads from the session.
#include "PostgreSQLODBC/Core/VUDSessionCommands.h"

#include "PostgreSQLODBC/API/AutoPQResult.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDIsolationLevels.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Utils/VUDUtils.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/ovrin_throw.h"
#include "libpq/pq_fe.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ovrin_wstring;

namespace
{
// Turns the connection's requests into SQL or libpq calls on the client's session, keeping no
// state of its own. Read-only and isolation changes go through SetSessionDefault, and COMMIT and
// ROLLBACK through ExecuteTransaction, so the client can fit them around open transactions and
// result streams. The application name, the TLS attributes and the closing of prepared statements
// use the libpq connection directly. Log lines written here carry the class name VUDConnection.
constexpr const char* SESSION_LOG_CLASS = "VUDConnection";

std::string Attribute(VUDClient& in_client, const char* in_name)
{
    // PQsslAttribute returns null for a session without TLS or an unknown attribute, and a
    // std::string must not be built from null.
    const char* value = PQsslAttribute(in_client.GetPGConn(), in_name);
    return value ? value : "";
}
} // namespace

std::string VUDSessionCommands::ApplicationNameStatement(const VUDSettings& in_settings, Support::ILogger* in_log)
{
    ovrin_wstring name = VUDUtils::EscapeApplicationNameParam(
        in_log, ovrin_wstring::CreateFromUTF8(in_settings.m_sessionApplicationName));
    // A null or empty answer from the helper means that the key gives no usable name. The test
    // comes before the backslashes are doubled, so that step covers whichever name was chosen.
    if (name.IsNull() || name.IsEmpty())
        name = VUDUtils::EscapeApplicationNameParam(VUDProductUtils::GetDriverVersionInfo(), ovrin_wstring(L"'"));
    // With standard_conforming_strings off a backslash in '...' escapes the next character; in E'...' it always
    // does, so a doubled backslash reads as one under either setting.
    name = VUDUtils::EscapeWString(name, ovrin_wstring(L"\\"));
    // A name a\b arrives here as a\\b, and the server reads the literal E'a\\b' as a\b again.
    return "SET application_name = E'" + name.GetAsUTF8() + "'";
}

void VUDSessionCommands::SetDriverVersion(VUDClient& in_client, const VUDSettings& in_settings,
                                          Support::ILogger* in_log)
{
    const std::string sql = ApplicationNameStatement(in_settings, in_log);
    AutoPQResult result;
    result.Reset(PQexec(in_client.GetPGConn(), sql.c_str()));
    // A null result from PQexec, for example when memory runs out, also lands here, because
    // PQresultStatus reports a fatal error for null.
    if (RESULT_COMMAND_OK != PQresultStatus(result.Get()))
        OVRIN_LOG_DEBUG(in_log, VUD_LOG_NAMESPACE, SESSION_LOG_CLASS, "SetDriverVersion",
                        "Failed to execute query: %s: %s", sql.c_str(), PQerrorMessage(in_client.GetPGConn()));
}

void VUDSessionCommands::SetReadOnly(VUDClient* in_client, bool in_readOnly, Support::ILogger* in_log)
{
    // The text is built before the null check because the log line for a missing session shows it
    // too.
    const std::string sql = std::string("SET readonly = ") + (in_readOnly ? "true" : "false");
    if (!in_client)
    {
        OVRIN_LOG_DEBUG(in_log, VUD_LOG_NAMESPACE, SESSION_LOG_CLASS, "SetReadOnly",
                        "Query is not executed because connection has not been established: %s", sql.c_str());
        return;
    }
    // From any thread, as the transaction commands: the switch waits only for an exchange under way, and an open result
    // set keeps what the connection still carries for it.
    const bool sent = in_client->SetSessionDefault(VUDClient::SessionSetting::READ_ONLY, sql, true);
    // False is not a failure here: with true as the last argument the client holds the statement
    // back until the transaction ends. SetIsolation passes false and treats the same answer as a
    // refusal.
    OVRIN_LOG_DEBUG(in_log, VUD_LOG_NAMESPACE, SESSION_LOG_CLASS, "SetReadOnly",
                    sent ? "Query executed: %s" : "Query waits for the end of the open transaction: %s", sql.c_str());
}

void VUDSessionCommands::SetIsolation(VUDClient& in_client, std::uint32_t in_level)
{
    // The levels are single bits, so a combination such as SQL_TXN_READ_UNCOMMITTED |
    // SQL_TXN_READ_COMMITTED (1 | 2 = 3) matches no row and gives null.
    const VUDIsolationLevel* level = FindIsolationLevel(in_level);
    // Has to stand before level->name is read below, since the pointer may be null.
    OVRIN_ASSERT_MSG(level != nullptr, "%s", "an ODBC isolation level");
    // SESSION CHARACTERISTICS sets the default for later transactions; a plain SET TRANSACTION
    // would affect the current one only.
    const std::string sql = std::string("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL ") + level->name;
    if (!in_client.SetSessionDefault(VUDClient::SessionSetting::ISOLATION, sql, false))
        OVRIN_THROW(Support::ErrorException(Support::DIAG_ATTR_CANT_BE_SET, VUD_ERROR,
                                            Msg::PostgreSQLODBC::VUDIsolationInTransaction));
}

void VUDSessionCommands::ResetIsolation(VUDClient& in_client)
{
    // Uses the same ISOLATION setting as SetIsolation, so the client keeps one statement for both
    // and the later call replaces the earlier.
    if (!in_client.SetSessionDefault(VUDClient::SessionSetting::ISOLATION, "RESET default_transaction_isolation",
                                     false))
        OVRIN_THROW(Support::ErrorException(Support::DIAG_ATTR_CANT_BE_SET, VUD_ERROR,
                                            Msg::PostgreSQLODBC::VUDIsolationInTransaction));
}

void VUDSessionCommands::Rollback(VUDClient& in_client)
{
    // The status returned is of no interest: a transaction that has already failed ends in a
    // rollback as well.
    in_client.ExecuteTransaction("ROLLBACK;", VUDClient::TransactionEnd::ROLLBACK);
}

void VUDSessionCommands::Commit(VUDClient& in_client)
{
    // The status once an open stream's rows are read: a statement that failed in them failed the transaction.
    const PGTransactionStatusType before = in_client.ExecuteTransaction("COMMIT;", VUDClient::TransactionEnd::COMMIT);
    // The server answers COMMIT of a failed transaction with a rollback and no error, so the
    // status from before the COMMIT is what reveals the lost work.
    if (TRANS_INERROR == before)
        OVRIN_THROW(Support::ErrorException(Support::DIAG_TRANSACTION_ROLLED_BACK, VUD_ERROR,
                                            Msg::PostgreSQLODBC::VUDCommitError));
}

bool VUDSessionCommands::IsConnectionDead(VUDClient& in_client, Support::ILogger* in_log)
{
    const auto [status, readReady] = in_client.GetConnectionHealth();
    const bool bad = CONNECTION_BAD == status;
    OVRIN_LOG_DEBUG(in_log, VUD_LOG_NAMESPACE, SESSION_LOG_CLASS, "GetProperty",
                    "Current connection status: %s (pqReadReady: %d)", bad ? "CONNECTION_BAD" : "CONNECTION_OK",
                    readReady);
    // Only -1, a failed check of the socket, counts as dead. An idle session has nothing to read,
    // gives 0 and is alive.
    return bad || -1 == readReady;
}

ovrin_wstring VUDSessionCommands::DescribeTls(VUDClient& in_client, const std::string& in_sslMode)
{
    const std::string protocol = Attribute(in_client, "protocol");
    // An empty protocol is how a session without TLS shows itself, since Attribute turns null into
    // an empty string.
    if ("disable" == in_sslMode || protocol.empty())
        return ovrin_wstring(L"SSL is either disabled or not used");
    // A typical result is "protocol: TLSv1.3, cipher: TLS_AES_256_GCM_SHA384, bits: 256,
    // compression: off"; an attribute the library does not know leaves its place empty.
    return ovrin_wstring::CreateFromUTF8("protocol: " + protocol + ", cipher: " + Attribute(in_client, "cipher") +
                                         ", bits: " + Attribute(in_client, "key_bits") +
                                         ", compression: " + Attribute(in_client, "compression"));
}

void VUDSessionCommands::ClosePreparedStatements(VUDClient& in_client, const std::vector<std::string>& in_names)
{
    for (const std::string& name : in_names)
        PQclosePrepared(in_client.GetPGConn(), name.c_str());
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
