// StatementState10: SQLParamData and SQLPutData in the need-data state 10.
#include "ODBC/Statement/StatementState10.h"

#include "DSI/Client/IResult.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryExecutor.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementState10.h"
#include "ODBC/Statement/StatementState4.h"
#include "ODBC/Statement/StatementState5.h"
#include "ODBC/Statement/StatementState6.h"
#include "ODBC/Statement/StatementState7.h"
#include "ODBC/Statement/StatementState9.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Carries a data-at-execution sequence forward: SQLPutData hands pieces of a value to the query
// executor, and SQLParamData asks it for the next parameter or ends the sequence. How it ends
// depends on m_needDataSource: a pending execution is completed, while a sequence begun from a
// cursor returns to that cursor state. Exceptions caught while doing either are answered through
// FailSequence.
StatementState10::StatementState10(Statement& in_statement, NeedDataSource in_source)
    : StatementStateNeedData(in_statement, in_source)
{
}

StatementState10::~StatementState10() = default;

StateResult StatementState10::SQLParamData(void** out_value)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState10", "SQLParamData");
    SQLRETURN rc = SQL_SUCCESS;
    try
    {
        // Both locks last until the try block is left, so they cover the completed execution but
        // are already released when FailSequence or CancelExecute runs.
        Support::CriticalSectionLock apdLock(m_statement.GetAPD()->GetCriticalSection());
        Support::CriticalSectionLock ipdLock(m_statement.GetIPD()->GetCriticalSection());
        QueryManager* manager = m_statement.GetQueryManager();
        OVRIN_ASSERT_MSG(manager, "executor");
        QueryExecutor& executor = manager->GetQueryExecutor();
        bool needMore = false;
        void* token = executor.GetNextNeedDataPtr(needMore);
        if (needMore)
        {
            // A null out_value only loses the token; the sequence still moves on, and the source
            // goes along so that its end can still be chosen.
            if (out_value)
                *out_value = token;
            return {new StatementState9(m_statement, m_needDataSource), SQL_NEED_DATA};
        }
        switch (m_needDataSource)
        {
        case NEED_DATA_EXEC_DIRECT:
        case NEED_DATA_EXECUTE:
        {
            // Cleared before executing, so earlier records do not mix with those of the execution.
            m_statement.GetDiagManager().Clear();
            rc = executor.CompleteExecution();
            // Leaves only the switch; control then reaches the cleanup after the try block.
            if (SQL_ERROR == rc)
                break;
            m_statement.NoteResultMade();
            DSI::IResult* result = manager->GetCurrentResult();
            // Without a current result the IRD is populated from null and the statement goes to
            // S4; rc is passed on, so SQL_SUCCESS_WITH_INFO survives.
            m_statement.GetIRD()->PopulateRecords(result ? result->GetSelectColumns() : nullptr);
            if (result && DSI::DSI_RESULTSET == result->GetResultType())
                return {new StatementState5(m_statement), rc};
            return {new StatementState4(m_statement), rc};
        }
        case NEED_DATA_CURSOR_STATE7:
            return {new StatementState7(m_statement), SQL_SUCCESS};
        case NEED_DATA_CURSOR_STATE5:
            return {new StatementState5(m_statement), SQL_SUCCESS};
        case NEED_DATA_CURSOR_STATE6:
            return {new StatementState6(m_statement), SQL_SUCCESS};
        default:
            OVRIN_ASSERT_MSG(false, "Invalid enum value %lld", static_cast<long long>(m_needDataSource));
        }
    }
    catch (...)
    {
        return FailSequence("SQLParamData");
    }
    // The execution failed with its errors posted: it is abandoned and the sequence left.
    try
    {
        m_statement.GetQueryManager()->GetQueryExecutor().CancelExecute(false);
    }
    catch (...)
    {
        // A failed cancel is posted as well, but the statement still leaves the sequence with
        // SQL_ERROR.
        PostCurrentException("SQLParamData", true);
    }
    return {MakeNewLeaveNeedDataState(), SQL_ERROR};
}

StateResult StatementState10::SQLPutData(void* in_data, long in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), "StatementState10", "SQLPutData");
    try
    {
        m_statement.GetQueryManager()->GetQueryExecutor().PutData(in_data, in_length);
        // The null state keeps the statement here, so a long value can arrive over several calls.
        return {nullptr, SQL_SUCCESS};
    }
    catch (...)
    {
        return FailSequence("SQLPutData");
    }
}
} // namespace ODBC
} // namespace Ovrin
