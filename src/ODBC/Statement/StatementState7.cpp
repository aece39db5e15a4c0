// StatementState7: the cursor fetched with SQLExtendedFetch; SQLFetch and SQLFetchScroll are refused.
#include "ODBC/Statement/StatementState7.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Statement/Statement.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Keeps a cursor in the SQLExtendedFetch style once that function has made the first fetch.
// Further extended fetches stay in this state. SQLFetch and SQLFetchScroll get a function sequence
// error, because ODBC does not let the two styles be mixed on one open cursor.
StatementState7::StatementState7(Statement& in_statement) : StatementStateCursor(in_statement, true) {}

StatementState7::~StatementState7() = default;

StateResult StatementState7::SQLExtendedFetch(unsigned short in_orientation, long in_offset,
                                              unsigned long* out_rowCount, unsigned short* out_rowStatus)
{
    const SQLRETURN rc = DoExtendedFetch(in_orientation, in_offset, out_rowCount, out_rowStatus);
    // The null state keeps this object, and with it the position flag that DoExtendedFetch has
    // just set for SQLGetData.
    return {nullptr, rc};
}

StateResult StatementState7::SQLFetch()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState7", "SQLFetch");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementState7::SQLFetchScroll(short, long)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState7", "SQLFetchScroll");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}
} // namespace ODBC
} // namespace Ovrin
