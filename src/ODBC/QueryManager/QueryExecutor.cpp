// QueryExecutor: preparation in its three modes, executions and their results.
#include "ODBC/QueryManager/QueryExecutor.h"

#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IQueryExecutor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/ClassicExecution.h"
#include "ODBC/QueryManager/Execution.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "ODBC/QueryManager/StreamingExecution.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr const char* QUERY_EXECUTOR_CLASS = "QueryExecutor";

/// Whether the statement's driver describes prepared parameters (the connection's SQL_ATTR_AUTO_IPD).
bool DescribesParameters(IQueryStatement& in_statement)
{
    const DSI::DSIConnPropertyValue autoIpd =
        Internal::GetDSIConnectionOf(*in_statement.GetParentConnection())->GetProperty(DSI::DSI_CONN_AUTO_IPD);
    return autoIpd && 1 == autoIpd->GetUInt32Value();
}
} // namespace

QueryExecutor::QueryExecutor(Mode in_mode, DSI::IDataEngine& in_dataEngine, const ovrin_wstring& in_sql,
                             IQueryStatement& in_statement)
    : m_statement(in_statement), m_isAutoIPD(MODE_PREPARE_AUTO_IPD == in_mode), m_isFirstResultTypeKnown(false),
      m_firstResultType(0)
{
    if (MODE_EXECUTE_DIRECT == in_mode)
        in_dataEngine.SetDirectExecute();
    m_dsiExecutor = in_dataEngine.Prepare(in_sql, m_isAutoIPD);
    if (m_dsiExecutor.IsNull())
        throw ODBCInternalException(Msg::ODBC::InvalidExecResults);
    // A prepared text is described for SQLDescribeParam whatever the mode; only automatic population fills the IPD
    // with the description, and then only the records the application did not set.
    ImplParamDescriptor& ipd = *m_statement.GetIPD();
    if (MODE_PREPARE_AUTO_IPD == in_mode)
        ipd.PopulateParameters(*m_dsiExecutor);
    else if (MODE_PREPARE == in_mode && 0 != m_dsiExecutor->GetNumParams() && DescribesParameters(m_statement))
        ipd.DescribeParameters(*m_dsiExecutor);
    else
        ipd.ForgetDescription();
    if (MODE_EXECUTE_DIRECT != in_mode)
    {
        const DSI::IColumns* columns = m_dsiExecutor->GetPrepareMetadata();
        m_statement.GetIRD()->PopulateRecords(columns);
        // Asked now: a failed execution leaves the driver's executor without results to describe.
        m_isPreparedResultSet = nullptr != columns;
    }
}

QueryExecutor::~QueryExecutor()
{
    // The results and the execution refer to the driver's executor; they go first.
    try
    {
        m_results.Reset();
        m_execution.reset();
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                            ErrorException::LogCurrentException(m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE,
                                                                QUERY_EXECUTOR_CLASS, "~QueryExecutor", __LINE__));
    }
}

QueryExecutor::Execution& QueryExecutor::GetExecution()
{
    if (!m_execution)
    {
        // SQLCancel from another thread reads the execution under the cancel lock while a cancelable function runs.
        Support::CriticalSectionLock cancelLock(m_statement.GetCancelCriticalSection());
        const std::int32_t mode = m_dsiExecutor->GetPushedParamMode();
        switch (mode)
        {
        case 0:
            m_execution = std::make_unique<ClassicExecution>(m_statement, *m_dsiExecutor, m_isAutoIPD);
            break;
        case 1:
            m_execution = std::make_unique<StreamingExecution>(m_statement, *m_dsiExecutor, m_isAutoIPD);
            break;
        default:
            OVRIN_THROW_INVALID_ENUM(mode);
        }
    }
    return *m_execution;
}

void QueryExecutor::ResetAndCheckExecuteErrors()
{
    m_results.Reset();
    m_isFirstResultTypeKnown = false;
    // The execution is replaced under the cancel lock, which SQLCancel holds while it reads it.
    Support::CriticalSectionLock cancelLock(m_statement.GetCancelCriticalSection());
    if (m_execution)
    {
        if (m_execution->UseClearCancel())
            m_dsiExecutor->ClearCancel();
        m_execution.reset();
    }
    GetExecution();
}

SQLRETURN QueryExecutor::TakeResults(SQLRETURN in_rc, AutoPtr<DSI::IResults>& io_results)
{
    if (SQL_SUCCESS == in_rc || SQL_SUCCESS_WITH_INFO == in_rc || SQL_NO_DATA == in_rc)
    {
        OVRIN_ASSERT(!io_results.IsNull());
        m_results = std::move(io_results);
    }
    else
    {
        OVRIN_ASSERT(io_results.IsNull());
    }
    return in_rc;
}

SQLRETURN QueryExecutor::Execute()
{
    Execution& execution = GetExecution();
    ExecutionContext* context = execution.GetFactory().GetExecutionContext();
    if (!context)
        return SQL_NEED_DATA;
    AutoPtr<DSI::IResults> results;
    const SQLRETURN rc = execution.DoExecute(*context, results);
    return TakeResults(rc, results);
}

SQLRETURN QueryExecutor::CompleteExecution()
{
    OVRIN_ASSERT(m_execution);
    ExecutionContext* context = m_execution->GetFactory().GetExecutionContext();
    OVRIN_ASSERT_MSG(context, "Should never get here.");
    AutoPtr<DSI::IResults> results;
    const SQLRETURN rc = TakeResults(m_execution->DoCompleteExecution(*context, results), results);
    if (!m_results.IsNull())
    {
        DSI::IResult* current = m_results->GetCurrentResult();
        m_firstResultType = current ? static_cast<std::uint32_t>(current->GetResultType()) : 0;
        m_isFirstResultTypeKnown = true;
    }
    return rc;
}

void* QueryExecutor::GetNextNeedDataPtr(bool& out_needMore)
{
    OVRIN_ASSERT(m_execution);
    return m_execution->GetNextNeedDataPtr(out_needMore);
}

void QueryExecutor::PutData(void* in_data, SQLLEN in_length)
{
    OVRIN_ASSERT(m_execution);
    m_execution->PutData(in_data, in_length);
}

void QueryExecutor::CancelExecute(bool in_isCancelableFunctionRunning)
{
    if (m_execution && m_execution->CancelExecute(in_isCancelableFunctionRunning))
    {
        // Results of the execution read its status set and output iterator: they go with it.
        m_results.Reset();
        m_execution.reset();
    }
}

DSI::IResult* QueryExecutor::GetCurrentResult()
{
    OVRIN_ASSERT(!m_results.IsNull());
    return m_results->GetCurrentResult();
}

bool QueryExecutor::MoveToNextResult()
{
    OVRIN_ASSERT(!m_results.IsNull());
    return m_results->Next();
}

std::uint32_t QueryExecutor::GetFirstResultType()
{
    if (m_isFirstResultTypeKnown)
        return m_firstResultType;
    if (m_isPreparedResultSet.has_value())
        return *m_isPreparedResultSet ? 1 : 0;
    return m_dsiExecutor->GetPrepareMetadata() ? 1 : 0;
}
} // namespace ODBC
} // namespace Ovrin
