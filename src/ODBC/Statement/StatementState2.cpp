// StatementState2: the prepared statement without a result set: column information and execution.
#include "ODBC/Statement/StatementState2.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Statement/Statement.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Serves a prepared statement that has no columns to describe. Execution goes through DoExecute,
// and AfterExecute turns the return code into the next state. Metadata requests are refused with
// the diagnostic for a statement that is not a cursor specification, except for the column count.
StatementState2::StatementState2(Statement& in_statement) : StatementStatePrepared(in_statement) {}

StatementState2::~StatementState2() = default;

StateResult StatementState2::SQLExecute()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState2", "SQLExecute");
    return AfterExecute(DoExecute(), 2);
}

StateResult StatementState2::SQLColAttributeW(unsigned short, unsigned short in_field, void*, short,
                                              short* out_stringLength, long* out_numeric)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState2", "SQLColAttributeW");
    // The count is a property of the whole statement, so it can be answered without a result set.
    // The field is tested before anything else and the column number is ignored, whatever its
    // value.
    if (SQL_DESC_COUNT == in_field)
        return DoColAttributeOnlyCount(in_field, out_stringLength, out_numeric);
    Refuse(Support::DIAG_PREPD_STMT_NOT_CURSOR_SPEC, Msg::ODBC::PreparedStmtNotCursorSpec, false);
}

void StatementState2::SQLDescribeColW(unsigned short, wchar_t*, short, short*, short*, unsigned long*, short*, short*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState2", "SQLDescribeColW");
    Refuse(Support::DIAG_PREPD_STMT_NOT_CURSOR_SPEC, Msg::ODBC::PreparedStmtNotCursorSpec, false);
}
} // namespace ODBC
} // namespace Ovrin
