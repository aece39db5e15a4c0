// Statement operations: the frame every operation runs in, and each operation handed to the current state.
#include "ODBC/Statement/Statement.h"

#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/InvalidCTypeException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/QueryManager.h"
#include "ODBC/Statement/CancelableStatementSection.h"
#include "ODBC/Statement/ColAttrStrings.h"
#include "ODBC/Statement/NonCancelableStatementSection.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "ODBC/Statement/StatementState.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementStateCursor.h"
#include "ODBC/Statement/StmtAttrStrings.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ConditionalCriticalSectionLock.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/StepUtilities.h"
#include "Support/SupportMessageKeys.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// The statement lock when no other thread holds it, left at the end of the scope; nothing when another holds it.
class TriedStatementLock
{
public:
    explicit TriedStatementLock(const TryableCriticalSection& in_lock) : m_lock(in_lock), m_isHeld(in_lock.TryEnter()) {}
    ~TriedStatementLock()
    {
        if (m_isHeld)
            m_lock.Leave();
    }
    TriedStatementLock(const TriedStatementLock&) = delete;
    TriedStatementLock& operator=(const TriedStatementLock&) = delete;

    bool IsHeld() const { return m_isHeld; }

private:
    const TryableCriticalSection& m_lock;
    const bool m_isHeld;
};

/// The low bits of Statement::m_pendingEnds: the ends kept, and the count of results made when they were kept above.
constexpr std::uint64_t KEPT_COMMIT = 1;
constexpr std::uint64_t KEPT_ROLLBACK = 2;
constexpr std::uint64_t KEPT_KEEP_EXECUTED = 4;
constexpr std::uint64_t KEPT_ENDS = KEPT_COMMIT | KEPT_ROLLBACK | KEPT_KEEP_EXECUTED;
constexpr unsigned KEPT_RESULTS_SHIFT = 32;

/// Counts a frame open on the thread that holds the statement lock, for the frame's scope.
class FrameDepth
{
public:
    explicit FrameDepth(unsigned& io_depth) : m_depth(io_depth) { ++m_depth; }
    ~FrameDepth() { --m_depth; }
    FrameDepth(const FrameDepth&) = delete;
    FrameDepth& operator=(const FrameDepth&) = delete;

    /// No other frame of the statement is open below this one.
    bool IsOutermost() const { return 1 == m_depth; }

private:
    unsigned& m_depth;
};

/// A trace name, or the text for a number the table does not name.
const char* TraceName(const char* in_name, const char* in_unknown)
{
    return in_name ? in_name : in_unknown;
}
} // namespace

void Statement::PostCurrentException(const char* in_function)
{
    try
    {
        throw;
    }
    catch (const InvalidCTypeException& e)
    {
        OVRIN_TRACE(1, "Throwing: %s", "ErrorException(DIAG_INVALID_APP_BUFFER_TYPE, e.GetLocalizableDiagnostic())");
        OVRIN_ODBC_SAFE_LOG("POST", m_diagManager.PostError(
                                        ErrorException(DIAG_INVALID_APP_BUFFER_TYPE, e.GetLocalizableDiagnostic())));
        Internal::LogCurrentException(m_log, CLASS_NAME, in_function);
    }
    catch (...)
    {
        Internal::PostCurrentException(m_diagManager, m_log, CLASS_NAME, in_function);
    }
}

void Statement::RaiseCloseFailure()
{
    if (!m_closeFailure)
        return;
    const std::exception_ptr failure = std::exchange(m_closeFailure, nullptr);
    std::rethrow_exception(failure);
}

SQLRETURN Statement::Install(const std::pair<StatementState*, SQLRETURN>& in_result)
{
    TransitionState(in_result.first);
    return in_result.second;
}

template <typename Body>
SQLRETURN Statement::RunFrame(const char* in_function, FrameLock in_lock, FrameSection in_section,
                              FrameResult in_result, const char* in_stepBefore, const char* in_stepAfter,
                              bool in_clearDiagnostics, Body&& in_body)
{
    bool outermost = false;
    SQLRETURN rc = SQL_ERROR;
    {
        ConditionalCriticalSectionLock connectionLock(m_parentConnection->GetCriticalSection(),
                                                      FrameLock::CONDITIONAL == in_lock &&
                                                          !Driver::s_allowIncreasedStmtConc);
        if (in_stepBefore && FrameLock::CONDITIONAL == in_lock)
            StepUtilities::SendStepMessage(in_stepBefore);
        CriticalSectionLock statementLock(m_statementLock);
        const FrameDepth depth(m_frameDepth);
        outermost = depth.IsOutermost();
        std::optional<NonCancelableStatementSection> nonCancelable;
        std::optional<CancelableStatementSection> cancelable;
        if (FrameSection::NON_CANCELABLE == in_section)
            nonCancelable.emplace(*this);
        else if (FrameSection::CANCELABLE == in_section)
            cancelable.emplace(*this);
        if (in_stepBefore && FrameLock::NONE == in_lock)
            StepUtilities::SendStepMessage(in_stepBefore);
        bool failed = false;
        try
        {
            if (in_function)
                OVRIN_ODBC_ENTRANCE(m_log, CLASS_NAME, in_function);
            // An end of a transaction that came while another operation held the statement, before anything else
            // (its records, as an end's, are the next operation's to clear).
            if (outermost)
                ApplyKeptEnds();
            if (in_clearDiagnostics)
                m_diagManager.Clear();
            if (void (*hook)() = s_frameBodyHookForTesting.load())
                hook();
            rc = in_body();
            m_diagManager.PostLogWriteFailure(m_log);
            if (FrameResult::WARNINGS_ONLY == in_result)
                rc = m_diagManager.HasWarning() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
            else if (SQL_SUCCESS == rc && m_diagManager.HasWarning())
                rc = SQL_SUCCESS_WITH_INFO;
        }
        catch (...)
        {
            PostCurrentException(in_function ? in_function : "SQLGetData");
            rc = SQL_ERROR;
            failed = true;
        }
        // An end that came while the operation ran takes effect before the statement is let go.
        if (outermost)
            ApplyKeptEnds();
        if (in_stepAfter && !failed)
            StepUtilities::SendStepMessage(in_stepAfter);
    }
    if (outermost)
        ApplyEndsKeptAtTheFrameEnd();
    return rc;
}

void Statement::KeepEnd(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted)
{
    const std::uint64_t made = m_resultsMade.load();
    const std::uint64_t end = (SQL_COMMIT == in_completionType ? KEPT_COMMIT : KEPT_ROLLBACK) |
                              (in_keepStatementsExecuted ? KEPT_KEEP_EXECUTED : 0);
    std::uint64_t kept = m_pendingEnds.load();
    std::uint64_t next = 0;
    do
    {
        // Ends kept before a result was made are that result's past: this end replaces them.
        const std::uint64_t earlier = made == (kept >> KEPT_RESULTS_SHIFT) ? (kept & KEPT_ENDS) : 0;
        next = (made << KEPT_RESULTS_SHIFT) | earlier | end;
    } while (!m_pendingEnds.compare_exchange_weak(kept, next));
}

void Statement::ApplyKeptEnds()
{
    if (0 == m_pendingEnds.load())
        return; // a read per frame while no end is kept
    const std::uint64_t kept = m_pendingEnds.exchange(0);
    if (0 == kept || m_resultsMade.load() != (kept >> KEPT_RESULTS_SHIFT))
        return;
    const bool keepExecuted = 0 != (kept & KEPT_KEEP_EXECUTED);
    for (const auto& [bit, completionType] : {std::pair<std::uint64_t, SQLSMALLINT>{KEPT_COMMIT, SQL_COMMIT},
                                              std::pair<std::uint64_t, SQLSMALLINT>{KEPT_ROLLBACK, SQL_ROLLBACK}})
    {
        if (0 == (kept & bit))
            continue;
        try
        {
            Install(m_currentState->EndTransaction(completionType, keepExecuted));
        }
        catch (...)
        {
            try
            {
                PostCurrentException("EndTransaction");
            }
            catch (...)
            {
                OVRIN_TRACE(1, "%s", "Exception thrown while posting the failure of a kept end of a transaction");
            }
        }
    }
}

void Statement::ApplyEndsKeptAtTheFrameEnd()
{
    // An end kept after the frame's last look and before it let the lock go has no operation left to apply it. The
    // end keeps it before it tries the lock, this reads it after the lock was let go, with a read-modify-write (not a
    // plain read, which could pass the release): one of the two sees the other.
    while (0 != m_pendingEnds.fetch_or(0))
    {
        const TriedStatementLock statementLock(m_statementLock);
        if (!statementLock.IsHeld())
            return; // the operation that holds the lock applies it
        try
        {
            const NonCancelableStatementSection section(*this);
            ApplyKeptEnds();
        }
        catch (...)
        {
            // The section could not clear a cancel request on the DSI statement: the next operation applies the end.
            OVRIN_ERROR_TRACE();
            return;
        }
    }
}

SQLRETURN Statement::SQLBindCol(unsigned short in_column, short in_cType, void* in_target, long in_bufferLength,
                                long* in_indicator)
{
    return RunFrame("SQLBindCol", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLBindCol(in_column, in_cType, in_target, in_bufferLength, in_indicator);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLBindParameter(unsigned short in_parameter, short in_ioType, short in_cType, short in_sqlType,
                                      unsigned long in_columnSize, short in_decimalDigits, void* in_value,
                                      long in_bufferLength, long* in_indicator)
{
    return RunFrame("SQLBindParameter", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        m_currentState->SQLBindParameter(in_parameter, in_ioType, in_cType, in_sqlType, in_columnSize,
                                                         in_decimalDigits, in_value, in_bufferLength, in_indicator);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLCancel()
{
    // Another thread inside a statement operation holds the statement lock. Outside a cancelable section (SQLGetData
    // in no section, an operation not yet in its section or one that holds the cancel lock) it may be using the cursor
    // or the execution that the state's cancel would release: the cancel then acts as the cancel of a running
    // function and only tells the DSI statement. The statement lock is only tried (in its place before the cancel
    // lock), so SQLCancel never waits for it.
    const TriedStatementLock statementLock(m_statementLock);
    CriticalSectionLock cancelLock(m_cancelLock);
    const bool running = m_isInCancelableFunction;
    // A posted task that has not yet entered its cancelable section: the request is kept for that section, which
    // then fails with HY008 before it executes anything; the state and the DSI statement are left alone.
    PostedTask waiting = PostedTask::WAITING;
    const bool taskWaiting = !running && (m_postedTask.compare_exchange_strong(waiting, PostedTask::WAITING_CANCELED) ||
                                          PostedTask::WAITING_CANCELED == waiting);
    const bool busy = !running && !taskWaiting && !statementLock.IsHeld();
    // Idle, the cancel has processing to end only where the state acts on it: a sequence of data at execution, or in
    // ODBC 2 an open cursor, which it closes. Elsewhere it has no effect, and the records of the call before (an
    // error it answered, a notice) stay for the application to read, whichever thread asks and when.
    const bool idle = !running && !busy && !taskWaiting && !IsExecutionAsynchronousAtomic();
    const bool ends = idle && (m_currentState->IsNeedDataState() ||
                               (m_currentState->HasCursor() && SQL_OV_ODBC2 == m_diagManager.GetODBCVersion()));
    const DiagManager::ThreadWarnings ownWarnings(m_diagManager);
    try
    {
        if (ends)
            m_diagManager.Clear();
        m_isCancelRequested = true;
        OVRIN_ODBC_ENTRANCE(m_log, CLASS_NAME, "SQLCancel");
        if (busy)
        {
            m_dsiStatement->OnCancel();
        }
        else if (!taskWaiting)
        {
            StatementState* next = m_currentState->SQLCancel();
            if (next && !running)
                TransitionState(next);
            else
                delete next;
        }
        // The records kept from the call before are not the cancel's: it answers only its own warnings.
        if (idle && !ends)
            return ownWarnings.HasPosted() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
        return m_diagManager.HasWarning() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    }
    catch (...)
    {
        try
        {
            const ErrorException error = ErrorException::GetCurrentExceptionAsErrorException();
            if (!running && !busy && !taskWaiting)
                m_diagManager.PostError(error);
            OVRIN_ERROR_TRACE();
            OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                                ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE,
                                                                    CLASS_NAME, "SQLCancel", __LINE__));
        }
        catch (...)
        {
            OVRIN_TRACE(1, "%s", "OVRIN_ERROR_TRACE(ErrorException::GetCurrentExceptionAsErrorException()) threw!");
        }
    }
    return SQL_ERROR;
}

SQLRETURN Statement::SQLCloseCursor()
{
    return RunFrame("SQLCloseCursor", FrameLock::CONDITIONAL, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    "GetConnectionLock_SQLCloseCursor", "FreeConnectionLock_SQLCloseCursor", true,
                    [&]
                    {
                        TransitionState(m_currentState->SQLCloseCursor());
                        RaiseCloseFailure();
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                      short in_bufferLength, short* out_stringLength, long* out_numeric)
{
    return RunFrame(
        "SQLColAttributeW", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr, nullptr, true,
        [&]
        {
            OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                                OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, CLASS_NAME, "SQLColAttributeW",
                                               "FieldIdentifier: %s (%u)",
                                               TraceName(ColAttrStrings::GetName(in_field), "Unknown FieldIdentifier"),
                                               static_cast<unsigned>(in_field)));
            return Install(m_currentState->SQLColAttributeW(in_column, in_field, out_character, in_bufferLength,
                                                            out_stringLength, out_numeric));
        });
}

SQLRETURN Statement::SQLDescribeColW(unsigned short in_column, wchar_t* out_name, short in_bufferLength,
                                     short* out_nameLength, short* out_dataType, unsigned long* out_columnSize,
                                     short* out_decimalDigits, short* out_nullable)
{
    return RunFrame("SQLDescribeColW", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLDescribeColW(in_column, out_name, in_bufferLength, out_nameLength,
                                                        out_dataType, out_columnSize, out_decimalDigits, out_nullable);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLDescribeParam(unsigned short in_parameter, short* out_dataType, unsigned long* out_size,
                                      short* out_decimalDigits, short* out_nullable)
{
    return RunFrame("SQLDescribeParam", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLDescribeParam(in_parameter, out_dataType, out_size, out_decimalDigits,
                                                         out_nullable);
                        DSI::ODBCSemantics* semantics = Driver::GetDriverUnchecked()->GetSemantics();
                        OVRIN_ASSERT_MSG(semantics, "!m_odbcSemantics.IsNull()");
                        if (out_size && 0 == *out_size)
                            semantics->OnSqlDescribeParamReturnsZeroSize(*m_dsiStatement);
                        // The record the state answered from (it has checked the number).
                        const ImplParamDescriptorRecord& record = GetIPD()->GetDescribedRecord(in_parameter);
                        semantics->SQLDescribeParamPostHook(*m_dsiStatement, in_parameter, out_dataType, out_size,
                                                            out_decimalDigits, out_nullable, record.GetMetadata());
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::EndTransaction(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted)
{
    // Only tried, as SQLCancel does. An operation of another thread holds the lock, and may hold it for as long as an
    // open cursor of the connection stays open (an execution or a preparation waiting for the connection), which its
    // own thread may keep open until this end of the transaction returns: waiting for it would wait for ever. The end
    // is kept instead, and that operation applies it when it ends (or the statement's next one, before anything else),
    // so that after the end every statement answers as the cursor behaviour says, also one a call of another thread
    // was reading; a result the operation made meanwhile (an execution that waited to execute) comes after the end
    // and keeps it no more.
    {
        const TriedStatementLock statementLock(m_statementLock);
        if (statementLock.IsHeld())
        {
            return RunFrame(
                "EndTransaction", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::PROMOTED, nullptr,
                nullptr, false,
                [&] { return Install(m_currentState->EndTransaction(in_completionType, in_keepStatementsExecuted)); });
        }
    }
    if (SQL_COMMIT != in_completionType && SQL_ROLLBACK != in_completionType)
        return SQL_SUCCESS;
    KeepEnd(in_completionType, in_keepStatementsExecuted);
    // The operation may have let the statement go before the end was kept.
    ApplyEndsKeptAtTheFrameEnd();
    return SQL_SUCCESS;
}

SQLRETURN Statement::SQLExecDirectW(wchar_t* in_text, int in_length)
{
    return RunFrame("SQLExecDirectW", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    "SetCancelable_SQLExecDirect", nullptr, true,
                    [&]
                    {
                        if (in_length <= 0 && SQL_NTS != in_length)
                            OVRIN_THROW(ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR,
                                                       Msg::Support::InvalidStrOrBuffLen));
                        return Install(m_currentState->SQLExecDirectW(in_text, in_length));
                    });
}

SQLRETURN Statement::SQLExecute()
{
    return RunFrame("SQLExecute", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    "SetCancelable_SQLExecute", nullptr, true, [&] { return Install(m_currentState->SQLExecute()); });
}

SQLRETURN Statement::SQLExtendedFetch(unsigned short in_orientation, long in_offset, unsigned long* out_rowCount,
                                      unsigned short* out_rowStatus)
{
    return RunFrame(
        "SQLExtendedFetch", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr, nullptr, true,
        [&]
        { return Install(m_currentState->SQLExtendedFetch(in_orientation, in_offset, out_rowCount, out_rowStatus)); });
}

SQLRETURN Statement::SQLFetch()
{
    return RunFrame("SQLFetch", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr, nullptr,
                    true, [&] { return Install(m_currentState->SQLFetch()); });
}

SQLRETURN Statement::SQLFetchScroll(short in_orientation, long in_offset)
{
    return RunFrame("SQLFetchScroll", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr,
                    nullptr, true, [&] { return Install(m_currentState->SQLFetchScroll(in_orientation, in_offset)); });
}

SQLRETURN Statement::SQLFreeStmt(unsigned short in_option)
{
    return RunFrame("SQLFreeStmt", FrameLock::CONDITIONAL, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    "GetConnectionLock_SQLFreeStmt", "FreeConnectionLock_SQLFreeStmt", true,
                    [&]
                    {
                        TransitionState(m_currentState->SQLFreeStmt(in_option));
                        RaiseCloseFailure();
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLGetCursorNameW(wchar_t* out_name, short in_bufferLength, short* out_nameLength)
{
    return RunFrame("SQLGetCursorNameW", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        m_currentState->SQLGetCursorNameW(out_name, in_bufferLength, out_nameLength);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLGetData(unsigned short in_column, short in_cType, void* out_target, long in_bufferLength,
                                long* out_indicator)
{
    return RunFrame(
        nullptr, FrameLock::NONE,
        Driver::s_allowSqlGetDataToBeCancelledOrRunAsynchronously ? FrameSection::CANCELABLE : FrameSection::NONE,
        FrameResult::PROMOTED, nullptr, nullptr, true,
        [&]
        {
            if (m_currentState->HasCursor())
            {
                // The cursor states share one SQLGetData; fetching never allocates a state here.
                return static_cast<StatementStateCursor*>(m_currentState.get())
                    ->StatementStateCursor::SQLGetData(in_column, in_cType, out_target, in_bufferLength, out_indicator)
                    .second;
            }
            return Install(m_currentState->SQLGetData(in_column, in_cType, out_target, in_bufferLength, out_indicator));
        });
}

SQLRETURN Statement::SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength)
{
    return RunFrame("SQLGetStmtAttrW", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, CLASS_NAME,
                                                                       "SQLGetStmtAttrW", "Attribute: %s (%ld)",
                                                                       TraceName(StmtAttrStrings::GetName(in_attribute),
                                                                                 "Unknown Attribute"),
                                                                       static_cast<long>(in_attribute)));
                        m_currentState->SQLGetStmtAttrW(in_attribute, out_value, in_bufferLength, out_stringLength);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLMoreResults()
{
    return RunFrame("SQLMoreResults", FrameLock::CONDITIONAL, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    "GetConnectionLock_SQLMoreResults", "FreeConnectionLock_SQLMoreResults", true,
                    [&] { return Install(m_currentState->SQLMoreResults()); });
}

SQLRETURN Statement::SQLNumParams(short* out_count)
{
    return RunFrame("SQLNumParams", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLNumParams(out_count);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLNumResultCols(short* out_count)
{
    return RunFrame("SQLNumResultCols", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLNumResultCols(out_count);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLParamData(void** out_value)
{
    return RunFrame("SQLParamData", FrameLock::CONDITIONAL, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr,
                    nullptr, true, [&] { return Install(m_currentState->SQLParamData(out_value)); });
}

SQLRETURN Statement::SQLPrepareW(wchar_t* in_text, int in_length)
{
    return RunFrame("SQLPrepareW", FrameLock::CONDITIONAL, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    "GetConnectionLock_SQLPrepare", "FreeConnectionLock_SQLPrepare", true,
                    [&] { return Install(m_currentState->SQLPrepareW(in_text, in_length)); });
}

SQLRETURN Statement::SQLPutData(void* in_data, long in_length)
{
    return RunFrame("SQLPutData", FrameLock::CONDITIONAL, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr,
                    nullptr, true, [&] { return Install(m_currentState->SQLPutData(in_data, in_length)); });
}

SQLRETURN Statement::SQLRowCount(long* out_count)
{
    return RunFrame("SQLRowCount", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY, nullptr,
                    nullptr, true,
                    [&]
                    {
                        m_currentState->SQLRowCount(out_count);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLSetCursorNameW(wchar_t* in_name, short in_length)
{
    return RunFrame("SQLSetCursorNameW", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        m_currentState->SQLSetCursorNameW(in_name, in_length);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Statement::SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType)
{
    return RunFrame("SQLSetPos", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr, nullptr,
                    true, [&] { return Install(m_currentState->SQLSetPos(in_row, in_operation, in_lockType)); });
}

SQLRETURN Statement::ExecuteCatalogFunction(CatalogFunctionId in_function,
                                            const std::vector<Support::Variant>& in_arguments)
{
    return RunFrame("ExecuteCatalogFunction", FrameLock::NONE, FrameSection::CANCELABLE, FrameResult::PROMOTED, nullptr,
                    nullptr, true,
                    [&] { return Install(m_currentState->ExecuteCatalogFunction(in_function, in_arguments)); });
}

SQLRETURN Statement::RefuseText(const char* in_function, const ErrorException& in_refusal)
{
    // The frame of a preparation, which the refusal stands for: the prepared query goes as a new preparation's would.
    return RunFrame(in_function, FrameLock::CONDITIONAL, FrameSection::NON_CANCELABLE, FrameResult::PROMOTED, nullptr,
                    nullptr, true,
                    [&]() -> SQLRETURN
                    {
                        TransitionState(m_currentState->AfterRefusedText());
                        throw in_refusal;
                    });
}

SQLRETURN Statement::SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length)
{
    return RunFrame("SQLSetStmtAttrW", FrameLock::NONE, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    nullptr, nullptr, true,
                    [&]
                    {
                        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, CLASS_NAME,
                                                                       "SQLSetStmtAttrW", "Attribute: %s (%ld)",
                                                                       TraceName(StmtAttrStrings::GetName(in_attribute),
                                                                                 "Unknown Attribute"),
                                                                       static_cast<long>(in_attribute)));
                        m_currentState->SQLSetStmtAttrW(in_attribute, in_value, in_length);
                        return SQL_SUCCESS;
                    });
}
} // namespace ODBC
} // namespace Ovrin
