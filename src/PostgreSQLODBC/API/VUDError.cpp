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
/// The state of a connection that broke, and of a failure with no usable state.
const char* const VUD_LINK_FAILURE_STATE = "08S01";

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
    if (m_sqlState.size() == 5)
        return (broken && !m_fromConnect) ? VUD_LINK_FAILURE_STATE : m_sqlState;
    return broken ? VUD_LINK_FAILURE_STATE : Support::SQLState(Support::DIAG_GENERAL_ERROR).c_str();
}

ovrin_wstring VUDError::GetDetailedErrorMessage() const
{
    return ovrin_wstring(L"[SQLState ") + ovrin_wstring::CreateFromUTF8(GetSqlState()) + ovrin_wstring(L"] ") +
           m_message;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
