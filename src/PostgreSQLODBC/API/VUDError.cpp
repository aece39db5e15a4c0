// VUDError: the SQLSTATE rule of protocol failures.
#include "PostgreSQLODBC/API/VUDError.h"

#include "Support/DiagState.h"
#include "Support/SQLState.h"

#include <algorithm>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ovrin_wstring;

namespace
{
ovrin_wstring Utf8Text(const char* in_text)
{
    return ovrin_wstring::CreateFromUTF8(in_text != nullptr ? in_text : "");
}

/// The bytes as printable ASCII in double quotes: '"' and '\' escaped with '\', every byte outside 0x20-0x7E as
/// \xHH, so that no control sequence or byte of another encoding reaches the application.
std::string Escaped(const std::string& in_bytes)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : in_bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\')
            out += '\\';
        if (byte >= 0x20 && byte < 0x7F)
            out += c;
        else
            out.append({'\\', 'x', HEX[byte >> 4], HEX[byte & 0xF]});
    }
    return out + '"';
}
} // namespace

VUDError::VUDError(const pg_conn* in_connection, bool in_fromConnect)
    : m_message(Utf8Text(PQerrorMessage(in_connection))),
      m_sqlState(PQsqlState(in_connection) != nullptr ? PQsqlState(in_connection) : ""),
      m_connStatus(PQstatus(in_connection)), m_fromConnect(in_fromConnect)
{
}

VUDError::VUDError(const pg_result* in_result, const pg_conn* in_connection)
    : m_message(Utf8Text(PQresultErrorMessage(in_result))),
      m_sqlState(PQresultErrorField(in_result, PG_DIAG_SQLSTATE) != nullptr
                     ? PQresultErrorField(in_result, PG_DIAG_SQLSTATE)
                     : (PQsqlState(in_connection) != nullptr ? PQsqlState(in_connection) : "")),
      m_connStatus(PQstatus(in_connection)), m_fromConnect(false)
{
    if (m_message.IsEmpty())
        m_message = Utf8Text(PQerrorMessage(in_connection));
}

VUDError::VUDError(const ovrin_wstring& in_message, const std::string& in_sqlState, ConnStatusType in_status,
                   const std::string& in_extraText, bool in_fromConnect)
    : m_message(in_message), m_sqlState(in_sqlState), m_connStatus(in_status), m_extraText(in_extraText),
      m_fromConnect(in_fromConnect)
{
}

bool VUDError::IsSqlState(const std::string& in_text)
{
    return in_text.size() == 5 &&
           std::all_of(in_text.begin(), in_text.end(),
                       [](char in_c) { return (in_c >= '0' && in_c <= '9') || (in_c >= 'A' && in_c <= 'Z'); });
}

std::string VUDError::GetSqlState() const
{
    const bool broken = m_connStatus == CONNECTION_BAD;
    const Support::SQLState linkFailure(Support::DIAG_COMM_LINK_FAILURE);
    if (IsSqlState(m_sqlState))
        return (broken && !m_fromConnect) ? std::string(linkFailure.c_str()) : m_sqlState;
    const Support::SQLState generalError(Support::DIAG_GENERAL_ERROR);
    return broken ? linkFailure.c_str() : generalError.c_str();
}

ovrin_wstring VUDError::GetDetailedErrorMessage() const
{
    ovrin_wstring detail =
        ovrin_wstring(L"[SQLState ") + ovrin_wstring::CreateFromUTF8(GetSqlState()) + ovrin_wstring(L"] ");
    // The server's field itself never becomes the state (a hostile one could hold terminal control sequences or
    // bytes the application's encoding lacks): it is only shown, escaped.
    if (!m_sqlState.empty() && !IsSqlState(m_sqlState))
        detail += ovrin_wstring::CreateFromUTF8("[invalid server SQLSTATE " + Escaped(m_sqlState) + "] ");
    return detail + m_message;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
