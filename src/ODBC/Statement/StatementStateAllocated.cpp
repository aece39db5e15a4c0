// StatementStateAllocated: what the allocated statement refuses and how it executes directly.
#include "ODBC/Statement/StatementStateAllocated.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Statement/NeedDataSource.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState5.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
namespace
{
// Answers for a statement that has no query. Entering the state clears what an earlier query left
// behind, and calls that need a query, a result or a row are then refused, mostly as function
// sequence errors. Direct execution and the catalog functions are the ways forward here: both
// produce a result and select the next state from it. Ending a transaction and asking for more
// results are harmless without a query and are answered without a change of state.
constexpr const char* ALLOCATED_CLASS = "StatementStateAllocated";
}

StatementStateAllocated::StatementStateAllocated(Statement& in_statement) : StatementState(in_statement, false)
{
    // The flag has to go together with the query: StatementState4 and StatementStateCursor read it
    // to decide whether SQLExecute has something to run again.
    m_statement.SetPreparedBySQLPrepare(false);
    m_statement.ReplaceQueryManager(nullptr);
}

StatementStateAllocated::~StatementStateAllocated() = default;

StateResult StatementStateAllocated::SQLColAttributeW(unsigned short, unsigned short, void*, short, short*, long*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLColAttributeW");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

void StatementStateAllocated::SQLDescribeColW(unsigned short, wchar_t*, short, short*, short*, unsigned long*, short*,
                                              short*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLDescribeColW");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStateAllocated::EndTransaction(short, bool)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "EndTransaction");
    // With no cursor and no prepared query, neither a commit nor a rollback has anything to close
    // here, so both arguments are ignored.
    return {nullptr, SQL_SUCCESS};
}

StateResult StatementStateAllocated::SQLExecDirectW(wchar_t* in_text, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLExecDirectW");
    try
    {
        const SQLRETURN rc = DoExecDirect(in_text, in_length);
        // The source tells a possible need-data sequence that it was begun by SQLExecDirect and
        // not by SQLExecute.
        return NextStateAfterExecution(rc, NEED_DATA_EXEC_DIRECT);
    }
    catch (...)
    {
        // Logged here because the exception is only passing through. It is rethrown below and not
        // turned into a diagnostic record in this method.
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", Support::ErrorException::LogCurrentException(
                                             m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE, ALLOCATED_CLASS,
                                             "SQLExecDirectW", __LINE__));
        // Execution may have failed with a query manager already installed. Dropping it restores
        // the rule that an allocated statement has no query.
        m_statement.ReplaceQueryManager(nullptr);
        // No StateResult is returned on this path, so the statement remains in its present state.
        throw;
    }
}

StatementState* StatementStateAllocated::AfterRefusedText()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "AfterRefusedText");
    // There is no cursor to abandon and no query to drop, unlike in StatementStateCursor, so the
    // current state can stay.
    return nullptr;
}

StateResult StatementStateAllocated::SQLExecute()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLExecute");
    // SQLExecute needs a prepared query, and this state has none by definition. The application
    // has to call SQLPrepare first or use SQLExecDirect.
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStateAllocated::SQLFetch()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLFetch");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStateAllocated::SQLFetchScroll(short, long)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLFetchScroll");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStateAllocated::SQLGetData(unsigned short, short, void*, long, long*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLGetData");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

void StatementStateAllocated::SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength,
                                              int* out_stringLength)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLGetStmtAttrW");
    // A row number needs a cursor on a row, so this one attribute is refused as an invalid cursor
    // state. The remaining attributes can be read without a query and go to the base class.
    if (SQL_ATTR_ROW_NUMBER == in_attribute)
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
    StatementState::SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
}

StateResult StatementStateAllocated::SQLMoreResults()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLMoreResults");
    // SQL_NO_DATA is the regular ODBC answer for having no further results. It is not an error, so
    // a loop over the results simply ends.
    return {nullptr, SQL_NO_DATA};
}

void StatementStateAllocated::SQLNumParams(short*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLNumParams");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

void StatementStateAllocated::SQLNumResultCols(short*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLNumResultCols");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

void StatementStateAllocated::SQLRowCount(long*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLRowCount");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStateAllocated::SQLSetPos(unsigned long, unsigned short, unsigned short)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "SQLSetPos");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}
StateResult StatementStateAllocated::ExecuteCatalogFunction(CatalogFunctionId in_function,
                                                            const std::vector<Support::Variant>& in_arguments)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), ALLOCATED_CLASS, "ExecuteCatalogFunction");
    // The catalog function must have left its result in the query manager before the next line
    // runs: the constructor of StatementState5 throws if there is no current result.
    DoExecuteCatalogFunction(in_function, in_arguments);
    // A catalog function yields rows, so success leads straight to the unfetched cursor and never
    // to StatementState4. If either step throws, the exception goes to the caller and no new state
    // is returned.
    return {new StatementState5(m_statement), SQL_SUCCESS};
}
} // namespace ODBC
} // namespace Ovrin
