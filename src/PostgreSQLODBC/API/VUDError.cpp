// VUDError: the SQLSTATE rule of protocol failures.
#include "PostgreSQLODBC/API/VUDError.h"

#include "Support/DiagState.h"
#include "Support/SQLState.h"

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
} // namespace

VUDError::VUDError(const pg_conn* in_connection, bool in_fromConnect)
    : m_message(Utf8Text(PQerrorMessage(in_connection))),
      m_sqlState(PQsqlState(in_connection) != nullptr ? PQsqlState(in_connection) : ""),
      m_connStatus(PQstatus(in_connection)), m_fromConnect(in_fromConnect)
{
}

VUDError::VUDError(const ovrin_wstring& in_message, const std::string& in_sqlState, ConnStatusType in_status,
                   const std::string& in_extraText, bool in_fromConnect)
    : m_message(in_message), m_sqlState(in_sqlState), m_connStatus(in_status), m_extraText(in_extraText),
      m_fromConnect(in_fromConnect)
{
}

std::string VUDError::GetSqlState() const
{
    const bool broken = m_connStatus == CONNECTION_BAD;
    const Support::SQLState linkFailure(Support::DIAG_COMM_LINK_FAILURE);
    if (m_sqlState.size() == 5)
        return (broken && !m_fromConnect) ? std::string(linkFailure.c_str()) : m_sqlState;
    const Support::SQLState generalError(Support::DIAG_GENERAL_ERROR);
    return broken ? linkFailure.c_str() : generalError.c_str();
}

ovrin_wstring VUDError::GetDetailedErrorMessage() const
{
    return ovrin_wstring(L"[SQLState ") + ovrin_wstring::CreateFromUTF8(GetSqlState()) + ovrin_wstring(L"] ") +
           m_message;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
