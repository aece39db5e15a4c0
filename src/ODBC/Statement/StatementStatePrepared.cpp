// StatementStatePrepared: the prepared statement: direct execution and prepare over it, parameter descriptions,
// transaction ends, and what it refuses.
#include "ODBC/Statement/StatementStatePrepared.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/NeedDataSource.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementState2.h"
#include "ODBC/Statement/StatementState3.h"
#include "ODBC/Statement/StatementState4.h"
#include "ODBC/Statement/StatementState5.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
namespace
{
constexpr const char* PREPARED_CLASS = "StatementStatePrepared";
}

StatementStatePrepared::StatementStatePrepared(Statement& in_statement) : StatementState(in_statement, false)
{
    m_statement.SetPreparedBySQLPrepare(true);
}

StatementStatePrepared::~StatementStatePrepared() = default;

void StatementStatePrepared::SQLDescribeParam(unsigned short in_parameter, short* out_dataType, unsigned long* out_size,
                                              short* out_decimalDigits, short* out_nullable)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLDescribeParam");
    // The driver's description of the prepared text, whatever the application bound; the IPD record where the driver
    // described nothing.
    const ImplParamDescriptor& ipd = *m_statement.GetIPD();
    SQLSMALLINT type = 0;
    ipd.GetDescribedField(in_parameter, SQL_DESC_CONCISE_TYPE, &type);
    if (out_nullable)
        ipd.GetDescribedField(in_parameter, SQL_DESC_NULLABLE, out_nullable);
    if (out_dataType)
        *out_dataType = type;
    Support::SqlDataTypeUtilities& types =
        *m_statement.GetDSIStatement()->GetParentConnection()->GetSqlDataTypeUtilities();
    if (out_size)
    {
        int describeMode = 1;
        if (DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver())
        {
            if (Support::AttributeData* mode = driver->GetProperty(DSI::DSI_DRIVER_DESCRIBE_MODE))
                describeMode = static_cast<int>(mode->GetUInt32Value());
        }
        if (types.IsApproximateNumericType(type) && 1 == describeMode)
        {
            SQLSMALLINT precision = 0;
            ipd.GetDescribedField(in_parameter, SQL_DESC_PRECISION, &precision);
            *out_size = SQL_NO_TOTAL == precision ? 0 : static_cast<unsigned long>(precision);
        }
        else
        {
            SQLULEN length = 0;
            ipd.GetDescribedField(in_parameter, SQL_DESC_LENGTH, &length);
            *out_size = length;
        }
    }
    if (out_decimalDigits)
    {
        SQLSMALLINT digits = 0;
        if (SQL_TIME == type || SQL_TIMESTAMP == type || SQL_TYPE_TIME == type || SQL_TYPE_TIMESTAMP == type ||
            SQL_INTERVAL_SECOND == type || SQL_INTERVAL_DAY_TO_SECOND == type || SQL_INTERVAL_HOUR_TO_SECOND == type ||
            SQL_INTERVAL_MINUTE_TO_SECOND == type)
            ipd.GetDescribedField(in_parameter, SQL_DESC_PRECISION, &digits);
        else if (types.IsExactNumericType(type))
            ipd.GetDescribedField(in_parameter, SQL_DESC_SCALE, &digits);
        *out_decimalDigits = digits;
    }
}

StateResult StatementStatePrepared::EndTransaction(short in_completionType, bool)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "EndTransaction");
    if (SQL_COMMIT != in_completionType && SQL_ROLLBACK != in_completionType)
        Refuse(Support::DIAG_GENERAL_ERROR, Msg::ODBC::InvalidTransType);
    if (SQL_CB_DELETE == m_statement.GetCursorBehaviorAtEnd(in_completionType))
        return {new StatementState1(m_statement), SQL_SUCCESS};
    return {nullptr, SQL_SUCCESS};
}

StateResult StatementStatePrepared::SQLExecDirectW(wchar_t* in_text, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLExecDirectW");
    return ExecDirectHandled(in_text, in_length);
}

StateResult StatementStatePrepared::SQLFetch()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLFetch");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStatePrepared::SQLFetchScroll(short, long)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLFetchScroll");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementStatePrepared::SQLGetData(unsigned short, short, void*, long, long*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLGetData");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr);
}

void StatementStatePrepared::SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength,
                                             int* out_stringLength)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLGetStmtAttrW");
    if (SQL_ATTR_ROW_NUMBER == in_attribute)
        Refuse(Support::DIAG_INVALID_CURSOR_STATE, Msg::ODBC::InvalidCursorState, false);
    StatementState::SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
}

StateResult StatementStatePrepared::SQLMoreResults()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLMoreResults");
    return {nullptr, SQL_NO_DATA};
}

StateResult StatementStatePrepared::SQLPrepareW(wchar_t* in_text, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLPrepareW");
    try
    {
        const StateResult prepared = StatementState::SQLPrepareW(in_text, in_length);
        if (SQL_ERROR == prepared.second)
            return {nullptr, SQL_ERROR};
    }
    catch (const Support::ErrorException& e)
    {
        // A failed argument check leaves the prepared query in place and reaches the frame.
        if (Support::DIAG_INVALID_NULL_PTR == e.GetStateKey() ||
            Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH == e.GetStateKey())
            throw;
        PostCurrentException("SQLPrepareW", false);
        return {new StatementState1(m_statement), SQL_ERROR};
    }
    if (m_statement.GetQueryManager()->GetPrepareMetadata())
        return {new StatementState3(m_statement), SQL_SUCCESS};
    return {new StatementState2(m_statement), SQL_SUCCESS};
}

void StatementStatePrepared::SQLRowCount(long*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLRowCount");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

StateResult StatementStatePrepared::SQLSetPos(unsigned long, unsigned short, unsigned short)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLSetPos");
    Refuse(Support::DIAG_FUNC_SQNCE_ERR, Msg::ODBC::FuncSeqErr, false);
}

void StatementStatePrepared::SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "SQLSetStmtAttrW");
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute))
        Refuse(Support::DIAG_ATTR_CANT_BE_SET, Msg::ODBC::AttrCantBeSetNow, false);
    StatementState::SQLSetStmtAttrW(in_attribute, in_value, in_length);
}

StateResult StatementStatePrepared::AfterExecute(SQLRETURN in_rc, int in_preparedState)
{
    switch (in_rc)
    {
    case SQL_SUCCESS:
    case SQL_SUCCESS_WITH_INFO:
    {
        bool byResult = false;
        if (DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver())
        {
            if (Support::AttributeData* bits = driver->GetProperty(DSI::DSI_DRIVER_EXECUTE_STATE_FLAGS))
                byResult = 0 != (bits->GetUInt32Value() & 1u);
        }
        const bool resultSet = byResult ? HasResultSet() : 3 == in_preparedState;
        if (resultSet)
            return {new StatementState5(m_statement), in_rc};
        return {new StatementState4(m_statement), in_rc};
    }
    case SQL_NO_DATA:
        return {new StatementState4(m_statement), SQL_NO_DATA};
    case SQL_NEED_DATA:
        return NextStateAfterExecution(in_rc, NEED_DATA_EXECUTE);
    case SQL_ERROR:
        return {nullptr, SQL_ERROR};
    default:
        OVRIN_ASSERT_MSG(false, "Unexpected result %d", static_cast<int>(in_rc));
        return {nullptr, in_rc};
    }
}
StateResult StatementStatePrepared::ExecuteCatalogFunction(CatalogFunctionId in_function,
                                                           const std::vector<Support::Variant>& in_arguments)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), PREPARED_CLASS, "ExecuteCatalogFunction");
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
