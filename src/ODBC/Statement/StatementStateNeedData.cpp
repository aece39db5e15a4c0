// StatementStateNeedData: the data-at-execution states' refusals, cancel and the state that follows the sequence.
#include "ODBC/Statement/StatementStateNeedData.h"

#include "DSI/IStatement.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryExecutor.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementState5.h"
#include "ODBC/Statement/StatementState6.h"
#include "ODBC/Statement/StatementState7.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
namespace
{
constexpr const char* NEED_DATA_CLASS = "StatementStateNeedData";
}

StatementStateNeedData::StatementStateNeedData(Statement& in_statement, NeedDataSource in_source)
    : StatementState(in_statement, false), m_needDataSource(in_source)
{
}

StatementStateNeedData::~StatementStateNeedData() = default;

bool StatementStateNeedData::IsNeedDataState() const
{
    return true;
}

void StatementStateNeedData::SQLBindCol(unsigned short, short, void*, long, long*)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

void StatementStateNeedData::SQLBindParameter(unsigned short, short, short, short, unsigned long, short, void*, long,
                                              long*)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StatementState* StatementStateNeedData::SQLCancel()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), NEED_DATA_CLASS, "SQLCancel");
    if (m_statement.IsInCancelableFunction())
    {
        m_statement.GetDSIStatement()->OnCancel();
        return nullptr;
    }
    if (QueryManager* manager = m_statement.GetQueryManager())
        manager->CancelOperation(false);
    return MakeNewLeaveNeedDataState();
}

StatementState* StatementStateNeedData::SQLCloseCursor()
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStateNeedData::SQLColAttributeW(unsigned short, unsigned short, void*, short, short*, long*)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

void StatementStateNeedData::SQLDescribeColW(unsigned short, wchar_t*, short, short*, short*, unsigned long*, short*,
                                             short*)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StateResult StatementStateNeedData::EndTransaction(short, bool)
{
    // Nothing of the sequence has reached the server, and no call of the application asked: a transaction that ends
    // meanwhile (another statement's COMMIT as SQL) leaves the sequence and the statement's records as they are.
    // SQLEndTran itself is refused on its own handle while the sequence lasts.
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), NEED_DATA_CLASS, "EndTransaction");
    return {nullptr, SQL_SUCCESS};
}

StateResult StatementStateNeedData::SQLExecDirectW(wchar_t*, int)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StateResult StatementStateNeedData::SQLExecute()
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StateResult StatementStateNeedData::SQLFetch()
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStateNeedData::SQLFetchScroll(short, long)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StatementState* StatementStateNeedData::SQLFreeStmt(unsigned short)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStateNeedData::SQLGetData(unsigned short, short, void*, long, long*)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

void StatementStateNeedData::SQLGetStmtAttrW(int, void*, int, int*)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StateResult StatementStateNeedData::SQLMoreResults()
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

void StatementStateNeedData::SQLNumParams(short*)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

void StatementStateNeedData::SQLNumResultCols(short*)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStateNeedData::SQLPrepareW(wchar_t*, int)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

void StatementStateNeedData::SQLRowCount(long*)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

void StatementStateNeedData::SQLSetCursorNameW(wchar_t*, short)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StateResult StatementStateNeedData::SQLSetPos(unsigned long, unsigned short, unsigned short)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

void StatementStateNeedData::SQLSetStmtAttrW(int in_attribute, void*, int)
{
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute) && m_statement.GetPreparedBySQLPrepare())
        Refuse(Support::DIAG_ATTR_CANT_BE_SET, Msg::ODBC::AttrCantBeSetNow, false);
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StateResult StatementStateNeedData::ExecuteCatalogFunction(CatalogFunctionId, const std::vector<Support::Variant>&)
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StatementState* StatementStateNeedData::AfterRefusedText()
{
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StatementState* StatementStateNeedData::MakeNewLeaveNeedDataState()
{
    switch (m_needDataSource)
    {
    case NEED_DATA_EXEC_DIRECT:
        return new StatementState1(m_statement);
    case NEED_DATA_EXECUTE:
        // The prepared query as it was prepared: the failed execution left the driver no result to describe.
        return NewPreparedQueryState();
    case NEED_DATA_CURSOR_STATE7:
        return new StatementState7(m_statement);
    case NEED_DATA_CURSOR_STATE5:
        return new StatementState5(m_statement);
    case NEED_DATA_CURSOR_STATE6:
        return new StatementState6(m_statement);
    }
    OVRIN_ASSERT_MSG(false, "Invalid need data source %d", static_cast<int>(m_needDataSource));
    return nullptr;
}

StateResult StatementStateNeedData::FailSequence(const char* in_function)
{
    PostCurrentException(in_function, true);
    try
    {
        if (QueryManager* manager = m_statement.GetQueryManager())
            manager->GetQueryExecutor().CancelExecute(false);
    }
    catch (...)
    {
        PostCurrentException(in_function, true);
    }
    return {MakeNewLeaveNeedDataState(), SQL_ERROR};
}
} // namespace ODBC
} // namespace Ovrin
