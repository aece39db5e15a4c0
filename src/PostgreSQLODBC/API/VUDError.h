// VUDError: one failure of the protocol connection, with the SQLSTATE the application sees and its detailed text.
#pragma once

#include "Support/ovrin_wstring.h"
#include "libpq/pq_fe.h"

#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The server's SQLSTATE for a prepared statement it does not have (invalid SQL statement name).
constexpr const char* VUD_INVALID_STATEMENT_NAME_STATE = "26000";

/// The server's SQLSTATE for a character its text cannot hold (character not in repertoire): a zero byte.
constexpr const char* VUD_CHARACTER_NOT_IN_REPERTOIRE_STATE = "22021";

/// A plain value; never throws besides memory exhaustion.
class VUDError
{
public:
    /// The connection's error text (UTF-8), SQLSTATE and status. in_fromConnect is true only for a failure to open
    /// the session; then a broken connection keeps the state the library reported.
    VUDError(const pg_conn* in_connection, bool in_fromConnect);

    /// An error result's own text and SQLSTATE field, and the connection's status, outside connect: what the server
    /// said of this command, even when another command has been sent since it was read. A result without them (one
    /// the library made of the command's collected text) takes the connection's text and the running command's
    /// state (none for a failure the library made itself).
    VUDError(const pg_result* in_result, const pg_conn* in_connection);

    /// Stores the arguments; in_extraText is kept and not read.
    VUDError(const Support::ovrin_wstring& in_message, const std::string& in_sqlState, ConnStatusType in_status,
             const std::string& in_extraText, bool in_fromConnect);

    /// A state of five characters of 0-9 and A-Z as it came, but "08S01" for a broken connection outside connect;
    /// anything else (another length, another character, a byte that is no ASCII) gives "08S01" for a broken
    /// connection and "HY000" otherwise. Always five such characters.
    std::string GetSqlState() const;

    /// "[SQLState " + GetSqlState() + "] " + the message; a state of the server's that is no SQLSTATE is shown before
    /// the message, escaped (printable ASCII, every other byte as \xHH): [invalid server SQLSTATE "\x1B[31m"].
    Support::ovrin_wstring GetDetailedErrorMessage() const;

    /// Whether the text is an SQLSTATE: exactly five characters, each 0-9 or A-Z.
    static bool IsSqlState(const std::string& in_text);

    const Support::ovrin_wstring& GetMessage() const { return m_message; }

private:
    Support::ovrin_wstring m_message;
    std::string m_sqlState;
    ConnStatusType m_connStatus;
    std::string m_extraText;
    bool m_fromConnect;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
