// VUDClient's results: the next result of an execution, its errors, the rows of a single-row stream and the
// declare/fetch state of the statement being read.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "PostgreSQLODBC/API/Internal/VUDClientErrors.h"

#include "PostgreSQLODBC/API/VUDError.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_throw.h"

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Internal::ThrowFromError;
using Support::CriticalSectionLock;
using Support::ErrorException;

namespace
{
constexpr const char* RESULTS_CLASS = "VUDClient";
}

// Results -------------------------------------------------------------------------------------------------------

VUDResultSetPtr VUDClient::GetNextResult(std::int32_t in_executionNumber, VUDResultColumnCache* in_columns)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    pg_result* result = TakeNextResult();
    if (result == nullptr)
        return VUDResultSetPtr();
    CheckForErrorResult();
    return VUDResultSetSeam::Create(*this, result, m_log, false, IsODBC3(), in_executionNumber, m_maxRows, in_columns);
}

bool VUDClient::IsErrorStatus(ExecStatusType in_status)
{
    const int status = static_cast<int>(in_status);
    // 5 is the library's bad-response status, which it never produces but an error result would carry.
    return status == 5 || status == RESULT_NONFATAL_ERROR || status == RESULT_FATAL_ERROR;
}

void VUDClient::CheckForErrorResult()
{
    CriticalSectionLock exchange(m_exchangeLock);
    const ExecStatusType status = PQresultStatus(m_currentResult.Get());
    // After a copy of the command was ended, its error (the server's answer to the CopyFail, or none left where a
    // caller read the copy away itself) is the copy's failure.
    if (IsCopyStatus(status) || (m_metCopy && IsErrorStatus(status)))
        FailCopy();
    if (!IsErrorStatus(status))
        return;
    // The result's own state and text: a result read before a later command (the end of a transaction that read a
    // stream on to its failure) is still this command's failure, whatever that command left on the connection.
    const VUDError error(m_currentResult.Get(), m_conn);
    DiscardPendingResults(m_executionNumber);
    // A session lost with the failure (its farewell read, then its end) took its statements along: no close waits
    // for it any longer.
    if (PQstatus(m_conn) != CONNECTION_OK)
        ForgetWaitingCloses();
    // Inside the execution's own transaction, which the error aborted, the lock stays until the execution has ended
    // it: another statement would run in the aborted transaction.
    if (!m_ownTransaction)
        FinishExecution(m_executionNumber);
    const std::string detail = error.GetDetailedErrorMessage().GetAsUTF8();
    OVRIN_LOG_ERROR(m_log, VUD_LOG_NAMESPACE, RESULTS_CLASS, "CheckForErrorResult", "Error message from server: %s",
                    detail.c_str());
    ThrowFromError(Msg::PostgreSQLODBC::VUDExecuteError, error);
}

bool VUDClient::ReleaseCurrentResult(pg_result* in_result)
{
    CriticalSectionLock exchange(m_exchangeLock);
    if (in_result == nullptr || m_currentResult.Get() != in_result)
        return false;
    (void)m_currentResult.Release();
    return true;
}

void VUDClient::FailCopy()
{
    // The copy was ended when it was met: what followed it (its data, its outcome, the later statements of the text)
    // is read away, and the execution ends as after an error result.
    DiscardPendingResults(m_executionNumber);
    if (!m_ownTransaction)
        FinishExecution(m_executionNumber);
    OVRIN_LOG_ERROR(m_log, VUD_LOG_NAMESPACE, RESULTS_CLASS, "FailCopy", "%s",
                    "The statement began a COPY, which is not supported through the driver");
    // A copy that could not be ended gave the connection up.
    CheckConnectionStatus();
    OVRIN_THROW(ErrorException(Support::DIAG_OPTL_FEAT_NOT_IMPLD, VUD_ERROR, Msg::PostgreSQLODBC::VUDCopyNotSupported));
}

bool VUDClient::MoveToNextRow(pg_result*& out_row, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    pg_result* result = TakeNextResult();
    if (result == nullptr)
        return false;
    switch (PQresultStatus(result))
    {
    case RESULT_SINGLE_TUPLE:
        out_row = result;
        return true;
    case RESULT_TUPLES_OK:
        out_row = nullptr;
        return false;
    case RESULT_COPY_IN:
    case RESULT_COPY_OUT:
    case RESULT_COPY_BOTH:
        FailCopy();
    default:
        // A stream's failure may have been read before a later command (the end of a transaction reads the stream
        // on): its own state and text, not what that command left on the connection.
        if (IsErrorStatus(PQresultStatus(result)))
            ThrowFromError(Msg::PostgreSQLODBC::VUDExecuteError, VUDError(result, m_conn));
        ThrowExecuteError();
    }
}

void VUDClient::AddNextResultRowCount(VUDResultSet* in_target, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    pg_result* result = TakeNextResult();
    if (result == nullptr)
        return;
    CheckForErrorResult();
    VUDResultSetPtr wrapper =
        VUDResultSetSeam::Create(*this, result, m_log, false, IsODBC3(), in_executionNumber, m_maxRows);
    VUDResultSetSeam::AddRowCount(*in_target, VUDResultSetSeam::GetRowCount(*wrapper));
}

// Declare/fetch state ------------------------------------------------------------------------------------------------

void VUDClient::SetCursorName(const std::string& in_name, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    m_cursorName = in_name;
}

void VUDClient::SetDeclareFetch(bool in_on, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    m_declareFetch = in_on;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
