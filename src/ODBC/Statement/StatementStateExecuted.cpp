// StatementStateExecuted: the executed statement without a cursor: closing, transaction ends, more results and what
// it refuses.
#include "ODBC/Statement/StatementStateExecuted.h"

#include "DSI/Client/IResult.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementState2.h"
#include "ODBC/Statement/StatementState4.h"
#include "ODBC/Statement/StatementState5.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
namespace
{
constexpr const char* EXECUTED_CLASS = "StatementStateExecuted";
}

StatementStateExecuted::StatementStateExecuted(Statement& in_statement) : StatementState(in_statement, false) {}

StatementStateExecuted::~StatementStateExecuted() = default;

StateResult StatementStateExecuted::SQLColAttributeW(unsigned short, unsigned short in_field, void*, short,
                                                     short* out_stringLength, long* out_numeric)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "SQLColAttributeW");
    if (SQL_DESC_COUNT == in_field)
        return DoColAttributeOnlyCount(in_field, out_stringLength, out_numeric);
    Refuse(Support::DIAG_PREPD_STMT_NOT_CURSOR_SPEC, Msg::ODBC::PreparedStmtNotCursorSpec);
}

void StatementStateExecuted::SQLDescribeColW(unsigned short, wchar_t*, short, short*, short*, unsigned long*, short*,
                                             short*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "SQLDescribeColW");
    Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
}

StateResult StatementStateExecuted::EndTransaction(short in_completionType, bool in_keepExecuted)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "EndTransaction");
    if (SQL_COMMIT != in_completionType && SQL_ROLLBACK != in_completionType)
        Refuse(Support::DIAG_GENERAL_ERROR, Msg::ODBC::InvalidTransType);
    const std::uint16_t value = m_statement.GetCursorBehaviorAtEnd(in_completionType);
    if (SQL_CB_CLOSE == value && !in_keepExecuted)
    {
        if (m_statement.GetPreparedBySQLPrepare())
            return {new StatementState2(m_statement), SQL_SUCCESS};
        return {new StatementState1(m_statement), SQL_SUCCESS};
    }
    if (SQL_CB_DELETE == value)
        return {new StatementState1(m_statement), SQL_SUCCESS};
    return {nullptr, SQL_SUCCESS};
}

StatementState* StatementStateExecuted::SQLFreeStmt(unsigned short in_option)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "SQLFreeStmt");
    if (SQL_CLOSE != in_option)
        return StatementState::SQLFreeStmt(in_option);
    if (QueryManager* manager = m_statement.GetQueryManager())
        manager->NotifyDoneWithResults();
    if (m_statement.GetPreparedBySQLPrepare())
        return new StatementState2(m_statement);
    m_statement.ReplaceQueryManager(nullptr);
    return new StatementState1(m_statement);
}

StateResult StatementStateExecuted::SQLGetData(unsigned short, short, void*, long, long*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "SQLGetData");
    Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
}

void StatementStateExecuted::SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength,
                                             int* out_stringLength)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "SQLGetStmtAttrW");
    if (SQL_ATTR_ROW_NUMBER == in_attribute)
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
    StatementState::SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
}

StateResult StatementStateExecuted::SQLMoreResults()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "SQLMoreResults");
    return MoreResults(false);
}

void StatementStateExecuted::SQLSetCursorNameW(wchar_t*, short)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "SQLSetCursorNameW");
    Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
}

StateResult StatementStateExecuted::SQLSetPos(unsigned long, unsigned short, unsigned short)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "SQLSetPos");
    Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState);
}

void StatementStateExecuted::SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "SQLSetStmtAttrW");
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute))
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
    StatementState::SQLSetStmtAttrW(in_attribute, in_value, in_length);
}
StateResult StatementStateExecuted::ExecuteCatalogFunction(CatalogFunctionId in_function,
                                                           const std::vector<Support::Variant>& in_arguments)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), EXECUTED_CLASS, "ExecuteCatalogFunction");
    try
    {
        DoExecuteCatalogFunction(in_function, in_arguments);
        return {new StatementState5(m_statement), SQL_SUCCESS};
    }
    catch (...)
    {
        PostCurrentException("ExecuteCatalogFunction", true);
    }
    return {new StatementState1(m_statement), SQL_ERROR};
}
} // namespace ODBC
} // namespace Ovrin
