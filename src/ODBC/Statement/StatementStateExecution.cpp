// StatementState: preparing, executing, the results that follow and the next state they lead to.
#include "ODBC/Statement/StatementState.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"
#include "ODBC/Catalog/CatalogFunctionInfo.h"
#include "ODBC/Catalog/CatalogFunctionUtilities.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "ODBC/QueryManager/CatalogQueryManager.h"
#include "ODBC/QueryManager/QueryExecutor.h"
#include "ODBC/QueryManager/SQLQueryManager.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementState2.h"
#include "ODBC/Statement/StatementState3.h"
#include "ODBC/Statement/StatementState4.h"
#include "ODBC/Statement/StatementState5.h"
#include "ODBC/Statement/StatementState8.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/MessageKey.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// A driver property read as a 32-bit integer, or the default when the driver has none.
int DriverPropertyInt32(DSI::DSIDriverPropertyKey in_key, int in_default)
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    if (!driver)
        return in_default;
    Support::AttributeData* value = driver->GetProperty(in_key);
    return value ? value->GetInt32Value() : in_default;
}
} // namespace

SQLQueryManager* StatementState::InternalPrepare(wchar_t* in_text, int in_length, bool in_isDirect)
{
    Support::ovrin_wstring text;
    Support::Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
        reinterpret_cast<const unsigned char*>(in_text), in_length, false, text, false);

    const int logLevel = DriverPropertyInt32(DSI::DSI_DRIVER_LOG_QUERY_AT_PREPARE, 4);
    if (logLevel < 0 || logLevel > 6)
        OVRIN_ASSERT_MSG(false, "Invalid enum value %lld", static_cast<long long>(logLevel));
    if (0 != logLevel)
    {
        try
        {
            OVRIN_LOG_AT(m_statement.GetLog(), static_cast<Support::LogLevel>(logLevel),
                         static_cast<Support::Impl::LogAndTr4ceType>(logLevel - 1), Internal::LOG_NAMESPACE, CLASS_NAME,
                         "InternalPrepare", "Preparing query: %s", text.GetAsUTF8().c_str());
        }
        catch (...)
        {
            OVRIN_TRACE(1, "%s", "Exception thrown during logging");
        }
    }

    if (1 == DriverPropertyInt32(DSI::DSI_DRIVER_NATIVE_SQL_AT_PREPARE, 0))
    {
        Support::ovrin_wstring native;
        m_statement.GetDSIStatement()->GetParentConnection()->ToNativeSQL(text, native);
        text = native;
    }
    try
    {
        DSI::IDataEngine* engine = m_statement.GetOrCreateDataEngine();
        QueryExecutor::Mode mode = QueryExecutor::MODE_PREPARE;
        if (in_isDirect)
        {
            mode = QueryExecutor::MODE_EXECUTE_DIRECT;
        }
        else
        {
            Support::AttributeData* autoIpd = m_statement.GetAttributes()->GetAttribute(SQL_ATTR_ENABLE_AUTO_IPD);
            if (autoIpd && SQL_TRUE == autoIpd->GetUIntNativeValue())
                mode = QueryExecutor::MODE_PREPARE_AUTO_IPD;
        }
        return new SQLQueryManager(mode, *engine, text, m_statement);
    }
    catch (const std::bad_alloc&)
    {
        OVRIN_THROW(Support::ErrorException(Support::DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::MemAllocErr));
    }
}

SQLRETURN StatementState::InternalExecute(QueryManager& in_queryManager)
{
    AppDescriptor& apd = *m_statement.GetAPD();
    Support::CriticalSectionLock apdLock(apd.GetCriticalSection());
    Support::CriticalSectionLock ipdLock(m_statement.GetIPD()->GetCriticalSection());
    QueryExecutor& executor = in_queryManager.GetQueryExecutor();
    executor.ResetAndCheckExecuteErrors();
    m_statement.CheckAndThrowCanceledOperation();
    const SQLRETURN rc = executor.Execute();
    CompleteExecution(in_queryManager, rc);
    return rc;
}

void StatementState::CompleteExecution(QueryManager& in_queryManager, SQLRETURN in_rc)
{
    if (SQL_NEED_DATA == in_rc || SQL_ERROR == in_rc)
        return;
    m_statement.NoteResultMade();
    if (SQL_SUCCESS != in_rc && SQL_SUCCESS_WITH_INFO != in_rc && SQL_NO_DATA != in_rc)
        OVRIN_ASSERT_MSG(false, "Unexpected return value %d", static_cast<int>(in_rc));
    const DSI::IColumns* columns = nullptr;
    if (DSI::IResult* result = in_queryManager.GetCurrentResult())
    {
        m_statement.GetDiagManager().OnNewResult(*result);
        columns = result->GetSelectColumns();
    }
    else
    {
        m_statement.GetDiagManager().OnNoResult();
    }
    m_statement.GetIRD()->PopulateRecords(columns);
}

SQLRETURN StatementState::DoExecDirect(wchar_t* in_text, int in_length)
{
    m_statement.SetPreparedBySQLPrepare(false);
    m_statement.ReplaceQueryManager(nullptr);
    m_statement.ReplaceQueryManager(InternalPrepare(in_text, in_length, true));
    SQLRETURN rc = SQL_ERROR;
    try
    {
        rc = InternalExecute(*m_statement.GetQueryManager());
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", Support::ErrorException::LogCurrentException(
                                             m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE, CLASS_NAME,
                                             "DoExecDirect", __LINE__));
        m_statement.ReplaceQueryManager(nullptr);
        throw;
    }
    if (SQL_ERROR == rc)
        m_statement.ReplaceQueryManager(nullptr);
    return rc;
}

SQLRETURN StatementState::DoExecute()
{
    QueryManager* manager = m_statement.GetQueryManager();
    if (!manager)
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidQueryMgr));
    return InternalExecute(*manager);
}

StateResult StatementState::ExecDirectHandled(wchar_t* in_text, int in_length)
{
    SQLRETURN rc = SQL_ERROR;
    try
    {
        rc = DoExecDirect(in_text, in_length);
    }
    catch (...)
    {
        m_statement.ReplaceQueryManager(nullptr);
        PostCurrentException("SQLExecDirectW", false);
        return {new StatementState1(m_statement), SQL_ERROR};
    }
    if (SQL_ERROR == rc)
        return {new StatementState1(m_statement), SQL_ERROR};
    try
    {
        return NextStateAfterExecution(rc, NEED_DATA_EXEC_DIRECT);
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", Support::ErrorException::LogCurrentException(
                                             m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE, CLASS_NAME,
                                             "SQLExecDirectW", __LINE__));
        m_statement.ReplaceQueryManager(nullptr);
        throw;
    }
}

StateResult StatementState::MoreResults(bool in_fromCursor)
{
    if (!m_statement.GetParentConnection()->BeginTransaction(m_statement))
        return {nullptr, SQL_ERROR};
    QueryManager* manager = m_statement.GetQueryManager();
    if (!manager)
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidQueryMgr));
    if (!manager->MoveToNextResult())
    {
        m_statement.GetDiagManager().OnNoResult();
        if (!m_statement.GetPreparedBySQLPrepare())
            return {new StatementState1(m_statement), SQL_NO_DATA};
        if (in_fromCursor)
            return {new StatementState3(m_statement), SQL_NO_DATA};
        return {new StatementState2(m_statement), SQL_NO_DATA};
    }
    DSI::IResult* result = manager->GetCurrentResult();
    if (!result)
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidStmtResultType));
    m_statement.GetIRD()->PopulateRecords(result->GetSelectColumns());
    m_statement.GetDiagManager().OnNewResult(*result);
    switch (result->GetResultType())
    {
    case DSI::DSI_RESULTSET:
        return {new StatementState5(m_statement), SQL_SUCCESS};
    case DSI::DSI_ROWCOUNT:
        return {in_fromCursor ? new StatementState4(m_statement) : nullptr, SQL_SUCCESS};
    default:
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidStmtResultType));
    }
}

bool StatementState::HasResultSet()
{
    QueryManager* manager = m_statement.GetQueryManager();
    DSI::IResult* result = manager ? manager->GetCurrentResult() : nullptr;
    return result && DSI::DSI_RESULTSET == result->GetResultType();
}

StateResult StatementState::NextStateAfterExecution(SQLRETURN in_rc, int in_needDataSource)
{
    if (SQL_NEED_DATA == in_rc)
        return {new StatementState8(m_statement, static_cast<NeedDataSource>(in_needDataSource)), SQL_NEED_DATA};
    if (SQL_ERROR == in_rc)
        return {nullptr, SQL_ERROR};
    if (HasResultSet())
        return {new StatementState5(m_statement), in_rc};
    return {new StatementState4(m_statement), in_rc};
}

StatementState* StatementState::NewPreparedQueryState()
{
    QueryManager* manager = m_statement.GetQueryManager();
    if (manager && 1 == manager->GetQueryExecutor().GetFirstResultType())
        return new StatementState3(m_statement);
    return new StatementState2(m_statement);
}
} // namespace ODBC
} // namespace Ovrin
