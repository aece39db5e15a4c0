// IStatement: the batch execution every statement offers: each text through a new data engine and executor, its
// errors held back by the interceptor and gathered in the batch result.
#include "DSI/IStatement.h"

#include "DSI/Client/IResult.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/Internal/BatchResult.h"
#include "DSI/Internal/EmptyParameterSets.h"
#include "DSI/Internal/InterceptingWarningListener.h"
#include "DSI/Internal/SafeLog.h"
#include "Support/AttributeData.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;
using Internal::BatchResult;

namespace
{
/// Runs a log call of the batch; a failure is logged as the current exception (an ErrorException) or traced with
/// the text, and dropped.
template <typename Write> void LogSwallowingFailures(ILogger* in_log, const char* in_traceText, Write in_write)
{
    try
    {
        in_write();
    }
    catch (const ErrorException&)
    {
        ErrorException::LogCurrentException(in_log, "IStatement", Internal::LOG_NAMESPACE, "IStatement", "ExecuteBatch",
                                            __LINE__);
    }
    catch (...)
    {
        OVRIN_TRACE(1, "%s", in_traceText);
    }
}

/// One query line of the batch at the configured level (0: none; outside 0 to 6 the line fails).
void LogQueryLine(ILogger* in_log, std::int32_t in_level, const char* in_prefix, const ovrin_wstring& in_query)
{
    if (0 == in_level)
        return;
    LogSwallowingFailures(in_log, "Exception thrown during logging",
                          [&]
                          {
                              if (in_level < LOG_FATAL || in_level > LOG_TRACE)
                                  OVRIN_THROW_INVALID_ENUM(in_level);
                              OVRIN_LOG_AT(in_log, static_cast<LogLevel>(in_level),
                                           static_cast<Impl::LogAndTr4ceType>(in_level - 1), Internal::LOG_NAMESPACE,
                                           "IStatement", "ExecuteBatch", "%s%s", in_prefix,
                                           in_query.GetAsUTF8().c_str());
                          });
}

[[noreturn]] void ThrowBatchError(const MessageKey<DSI_ERROR, 0>& in_key)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(in_key)));
}

/// Runs one text (steps that may fail are the caller's to catch) and gives its outcome and row count.
BatchResult::Type RunText(IStatement& in_statement, Internal::InterceptingWarningListener& in_interceptor,
                          const ovrin_wstring& in_query, std::uint64_t& out_rowCount)
{
    AutoPtr<IDataEngine> engine = in_statement.CreateDataEngine();
    engine->SetDirectExecute();
    AutoPtr<IQueryExecutor> executor = engine->Prepare(in_query, false);
    if (0 != executor->GetNumParams())
        ThrowBatchError(Msg::DSI::ExecuteBatchParameters);

    Internal::EmptyParamSetStatusSet statuses(DSI_PARAMSET_UNUSED);
    Internal::EmptyParamSetIter input;
    Internal::EmptyParamSetIter output;
    if (1 != executor->GetPushedParamMode())
    {
        executor->FinalizePushedParamData();
        executor->Execute(&in_interceptor, &input, &output, &statuses);
    }
    else
    {
        executor->Execute(&in_interceptor, &input, &output, &statuses);
        std::uint64_t parameterSet = 0;
        std::uint16_t parameter = 0;
        OVRIN_ASSERT_MSG(!executor->GetNextPushedParamRequested(parameterSet, parameter), "%s",
                         "A query without parameters may not return true from "
                         "IQueryExecutor::GetNextPushedParamRequested()");
        executor->FinalizePushedParamData();
    }

    IQueryExecutor::Result statusesFinal = IQueryExecutor::RESULT_STATUSES_FINAL;
    AutoPtr<IQueryExecutor::Results> results = executor->GetResults(statusesFinal);
    OVRIN_ASSERT(!results.IsNull());
    IResult* const result = results->Next(in_interceptor, output, statuses);
    if (!result)
        ThrowBatchError(Msg::DSI::ExecuteBatchNoResults);
    if (DSI_ROWCOUNT != result->GetResultType())
        ThrowBatchError(Msg::DSI::ExecuteBatchResultSet);

    BatchResult::Type outcome = BatchResult::ERRORS;
    if (!in_interceptor.HasErrors())
        outcome = result->GetRowCount(out_rowCount) ? BatchResult::KNOWN_ROWCOUNT : BatchResult::UNKNOWN_ROWCOUNT;
    if (results->Next(in_interceptor, output, statuses))
        ThrowBatchError(Msg::DSI::ExecuteBatchMultipleResults);
    const DSIParamSetStatus status = statuses.GetStatus(1);
    OVRIN_TRACE(4, "%d", static_cast<int>(status));
    if (DSI_PARAMSET_ERROR == status && !in_interceptor.HasErrors())
        ThrowBatchError(Msg::DSI::ExecuteBatchUnknownError);
    return outcome;
}
} // namespace

IStatement::IStatement() = default;

IStatement::~IStatement() = default;

AutoPtr<IBatchResult> IStatement::ExecuteBatch(const std::vector<ovrin_wstring>& in_sqlQueries)
{
    AutoPtr<BatchResult> batch(new BatchResult(in_sqlQueries.size()));
    IConnection* const connection = GetParentConnection();
    IDriver* const driver = connection->GetParentEnvironment()->GetParentDriver();
    const bool stopOnError = 0 != (connection->GetProperty(DSI_CONN_STOP_ON_ERROR)->GetUInt32Value() & 1);
    const bool nativeSqlAtPrepare = 1 == driver->GetProperty(DSI_DRIVER_NATIVE_SQL_AT_PREPARE)->GetInt32Value();
    const std::int32_t queryLogLevel = driver->GetProperty(DSI_DRIVER_LOG_QUERY_AT_PREPARE)->GetInt32Value();
    ILogger* const log = GetLog();

    if (m_batchInterceptor.IsNull())
        m_batchInterceptor.Attach(new Internal::InterceptingWarningListener(this));
    Internal::InterceptingWarningListener& interceptor = *m_batchInterceptor;
    interceptor.Attach();
    try
    {
        for (std::size_t i = 0; i < in_sqlQueries.size(); ++i)
        {
            ovrin_wstring query = in_sqlQueries[i];
            if (nativeSqlAtPrepare)
            {
                LogQueryLine(log, queryLogLevel, "Query before IConnection::ToNativeSql: ", in_sqlQueries[i]);
                connection->ToNativeSQL(in_sqlQueries[i], query);
            }
            LogQueryLine(log, queryLogLevel, "Executing query: ", query);

            std::uint64_t rowCount = 0;
            BatchResult::Type outcome = BatchResult::ERRORS;
            try
            {
                outcome = RunText(*this, interceptor, query, rowCount);
            }
            catch (...)
            {
                interceptor.HoldError(ErrorException::GetCurrentExceptionAsErrorException());
                outcome = BatchResult::ERRORS;
            }
            if (BatchResult::ERRORS == outcome)
                rowCount = 0;
            LogSwallowingFailures(log, "Exception thrown during DEBUG_LOG",
                                  [&]
                                  {
                                      OVRIN_LOG_DEBUG(log, Internal::LOG_NAMESPACE, "IStatement", "ExecuteBatch",
                                                      "Result for statement %zd is %s(%llu)",
                                                      static_cast<std::ptrdiff_t>(i), BatchResult::TypeName(outcome),
                                                      static_cast<unsigned long long>(rowCount));
                                  });
            if (BatchResult::ERRORS == outcome)
            {
                batch->AddErrors(interceptor.TakeErrors());
                if (stopOnError)
                    break;
            }
            else
            {
                batch->AddRowCount(outcome, BatchResult::KNOWN_ROWCOUNT == outcome ? rowCount : 0);
            }
            interceptor.Flush();
        }
    }
    catch (...)
    {
        try
        {
            interceptor.Detach();
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
        throw;
    }
    interceptor.Detach();
    batch->Finish();
    return AutoPtr<IBatchResult>(batch.Detach());
}
} // namespace DSI
} // namespace Ovrin
