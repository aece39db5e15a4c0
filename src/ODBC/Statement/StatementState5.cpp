// StatementState5: the cursor before its first fetch: the fetch that decides between S6 and S7.
#include "ODBC/Statement/StatementState5.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState6.h"
#include "ODBC/Statement/StatementState7.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
namespace
{
// Holds an open cursor that stands before its first row. The constructor makes sure that a result
// and its cursor exist, so the fetch methods can rely on both. The first fetch fixes the style for
// the rest of the cursor's life: SQLFetch and SQLFetchScroll lead to StatementState6,
// SQLExtendedFetch to StatementState7. Requests that need a current row are refused until then.
constexpr const char* STATE5_CLASS = "StatementState5";
}

StatementState5::StatementState5(Statement& in_statement) : StatementStateCursor(in_statement, false)
{
    QueryManager* manager = m_statement.GetQueryManager();
    if (!manager || !manager->GetCurrentResult())
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::NoAvailableResultSet));
    // A cursor that the query manager already has is kept, so entering this state does not
    // initialise it a second time.
    if (!manager->HasCursor())
        manager->InitializeCursor();
}

StatementState5::~StatementState5() = default;

StateResult StatementState5::SQLExtendedFetch(unsigned short in_orientation, long in_offset,
                                              unsigned long* out_rowCount, unsigned short* out_rowStatus)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE5_CLASS, "SQLExtendedFetch");
    const SQLRETURN rc = DoExtendedFetch(in_orientation, in_offset, out_rowCount, out_rowStatus);
    // The move to StatementState7 does not depend on the return code: SQL_NO_DATA on an empty
    // result also changes the state. An exception from the fetch leaves before this line, and the
    // statement stays in S5.
    return {new StatementState7(m_statement), rc};
}

StateResult StatementState5::SQLFetch()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE5_CLASS, "SQLFetch");
    // SQLFetch is the scroll fetch with SQL_FETCH_NEXT. The offset has no meaning for that
    // orientation, hence 0.
    const SQLRETURN rc = DoFetchScroll(SQL_FETCH_NEXT, 0);
    CheckFetchResult(rc);
    return {new StatementState6(m_statement), rc};
}

StateResult StatementState5::SQLFetchScroll(short in_orientation, long in_offset)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE5_CLASS, "SQLFetchScroll");
    const SQLRETURN rc = DoFetchScroll(in_orientation, in_offset);
    CheckFetchResult(rc);
    return {new StatementState6(m_statement), rc};
}

void StatementState5::SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE5_CLASS, "SQLGetStmtAttrW");
    // There is no current row before the first fetch. This must be caught here, since the base
    // class would answer with the cursor's row number.
    if (SQL_ATTR_ROW_NUMBER == in_attribute)
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
    StatementStateCursor::SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
}

StateResult StatementState5::SQLSetPos(unsigned long, unsigned short, unsigned short)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), STATE5_CLASS, "SQLSetPos");
    Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
}
} // namespace ODBC
} // namespace Ovrin
