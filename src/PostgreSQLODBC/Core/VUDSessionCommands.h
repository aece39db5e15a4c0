// VUDSessionCommands: what the connection asks of an open session: its application name, the read-only switch, the
// isolation level, transactions, whether it is still alive, the TLS description and the closing of prepared statements.
#pragma once

#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace PostgreSQLODBC
{
class VUDClient;
struct VUDSettings;

/// All static; each works on the client's session on the calling thread.
class VUDSessionCommands
{
public:
    /// "SET application_name = E'...'" with the ApplicationName key, or the driver's version text when the key is
    /// empty or holds ";". Backslashes and apostrophes are doubled, so the literal reads the same whether the
    /// server takes backslashes as escapes or not.
    static std::string ApplicationNameStatement(const VUDSettings& in_settings, Support::ILogger* in_log);

    /// Runs the application-name statement; a failure is only logged.
    static void SetDriverVersion(VUDClient& in_client, const VUDSettings& in_settings, Support::ILogger* in_log);

    /// "SET readonly = true" or "... false" for the session's next transactions: inside an open transaction it waits
    /// for the transaction's end (VUDClient::SetSessionDefault). A refusal of the server throws; the debug log says
    /// what was sent, what waits, or that there is no session (null client: nothing is sent).
    static void SetReadOnly(VUDClient* in_client, bool in_readOnly, Support::ILogger* in_log);

    /// "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL ..." for an SQL_TXN_* level, the level of the
    /// session's next transactions: sent while the server holds no transaction, else HY011
    /// "VUDIsolationInTransaction"; a refusal of the server throws. A value that is no single level raises the
    /// assertion exception.
    static void SetIsolation(VUDClient& in_client, std::uint32_t in_level);

    /// "RESET default_transaction_isolation": the session's next transactions run at the level a new session of the
    /// same connection string starts with (the server's default for the role and the database); after a reset of the
    /// session it goes again in place of the level set before. Sent and refused as SetIsolation.
    static void ResetIsolation(VUDClient& in_client);

    /// ROLLBACK and COMMIT through the client, sent only while the server holds a transaction (the application's
    /// transaction begins with its first statement, VUDClient::BeginStatement). COMMIT of a transaction in which a
    /// statement failed throws 25S03 "VUDCommitError" after the COMMIT went through (the server rolled the
    /// transaction back).
    static void Rollback(VUDClient& in_client);
    static void Commit(VUDClient& in_client);

    /// Dead when the session's status is bad or its socket cannot be checked; a debug line says which.
    static bool IsConnectionDead(VUDClient& in_client, Support::ILogger* in_log);

    /// "protocol: ..., cipher: ..., bits: ..., compression: ..." for a TLS session, else "SSL is either disabled
    /// or not used".
    static Support::ovrin_wstring DescribeTls(VUDClient& in_client, const std::string& in_sslMode);

    /// Closes each named server statement in order; outcomes are ignored.
    static void ClosePreparedStatements(VUDClient& in_client, const std::vector<std::string>& in_names);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
