// The statement exports that run as tasks: preparing, executing, fetching, SQLGetData (dispatched, or directly on
// the statement), data at execution and the describing functions.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "ODBC/CInterface/DoTask.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/CInterface/SQLColAttributeTask.h"
#include "ODBC/CInterface/SQLDescribeColTask.h"
#include "ODBC/CInterface/StatementCalls.h"
#include "ODBC/CInterface/StatementTextTask.h"

#include <optional>

using namespace Ovrin::ODBC;

namespace
{
/// The task classes' names at their configuration positions.
constexpr const char* TASK_CLASS_NAMES[] = {
#define TASK_CLASS(NAME, ALLOWS_ASYNC) #NAME,
#include "ODBC/CInterface/TaskClasses.def"
};

// A string comparison that can run at compile time, as the assertions below need.
constexpr bool SameText(const char* in_a, const char* in_b)
{
    // Testing *in_a stops the loop at the end of equal strings, before it could read past their
    // terminators.
    while (*in_a && *in_a == *in_b)
    {
        ++in_a;
        ++in_b;
    }
    // True only if both strings ended together. For "SQLFetch" and "SQLFetchScroll" the loop stops
    // after 8 characters with a terminator against 'S', which gives false, so a mere prefix does
    // not match.
    return *in_a == *in_b;
}

/// The task class runs the export's function and sits at its own name's position in the configuration.
template <typename TaskT> constexpr bool TaskAgreesWithExport(SQLUSMALLINT in_exportId)
{
    // Both halves matter: the first catches a task wired to the wrong export, the second an
    // ASYNC_INDEX that no longer fits the order of TaskClasses.def. An index beyond the array is
    // no constant expression and fails the build as well.
    return in_exportId == TaskT::FUNCTION_ID &&
           SameText(TASK_CLASS_NAMES[static_cast<std::size_t>(TaskT::ASYNC_INDEX)], TaskT::CLASS_NAME);
}

// One assertion for each export below. Moving an entry in TaskClasses.def without its index, or
// giving a task another function's identifier, stops compilation here instead of applying one
// function's configuration to another.
static_assert(TaskAgreesWithExport<SQLExecDirectTask<false>>(OVRIN_EXPORT_ID(SQLExecDirect)));
// The narrow and wide forms are separate instantiations with export identifiers of their own, so
// each is checked for itself.
static_assert(TaskAgreesWithExport<SQLExecDirectTask<true>>(OVRIN_EXPORT_ID(SQLExecDirectW)));
static_assert(TaskAgreesWithExport<SQLPrepareTask<false>>(OVRIN_EXPORT_ID(SQLPrepare)));
static_assert(TaskAgreesWithExport<SQLPrepareTask<true>>(OVRIN_EXPORT_ID(SQLPrepareW)));
static_assert(TaskAgreesWithExport<SQLExecuteTask>(OVRIN_EXPORT_ID(SQLExecute)));
static_assert(TaskAgreesWithExport<SQLFetchTask>(OVRIN_EXPORT_ID(SQLFetch)));
static_assert(TaskAgreesWithExport<SQLFetchScrollTask>(OVRIN_EXPORT_ID(SQLFetchScroll)));
// Checked although SQLGetData can go round its task: the dispatcher is still used when the driver
// allows the call to be cancelled or run asynchronously.
static_assert(TaskAgreesWithExport<SQLGetDataTask>(OVRIN_EXPORT_ID(SQLGetData)));
static_assert(TaskAgreesWithExport<SQLMoreResultsTask>(OVRIN_EXPORT_ID(SQLMoreResults)));
static_assert(TaskAgreesWithExport<SQLNumParamsTask>(OVRIN_EXPORT_ID(SQLNumParams)));
static_assert(TaskAgreesWithExport<SQLNumResultColsTask>(OVRIN_EXPORT_ID(SQLNumResultCols)));
static_assert(TaskAgreesWithExport<SQLParamDataTask>(OVRIN_EXPORT_ID(SQLParamData)));
static_assert(TaskAgreesWithExport<SQLPutDataTask>(OVRIN_EXPORT_ID(SQLPutData)));
static_assert(TaskAgreesWithExport<SQLSetPosTask>(OVRIN_EXPORT_ID(SQLSetPos)));
static_assert(TaskAgreesWithExport<SQLDescribeColTask<false>>(OVRIN_EXPORT_ID(SQLDescribeCol)));
static_assert(TaskAgreesWithExport<SQLDescribeColTask<true>>(OVRIN_EXPORT_ID(SQLDescribeColW)));
static_assert(TaskAgreesWithExport<SQLColAttributeTask<false>>(OVRIN_EXPORT_ID(SQLColAttribute)));
static_assert(TaskAgreesWithExport<SQLColAttributeTask<true>>(OVRIN_EXPORT_ID(SQLColAttributeW)));
static_assert(TaskAgreesWithExport<SQLDescribeParamTask>(OVRIN_EXPORT_ID(SQLDescribeParam)));

/// SQLGetData without the dispatcher: refused without a record while a task is pending or a synchronous call runs
/// on the statement, never marking a call of its own. Where a task can exist (asynchronous execution not off
/// driver-wide, and the statement's functions may run asynchronously or the driver reports an asynchronous mode),
/// the statement's task-container lock serialises the call against the dispatcher; where none can, the dispatcher
/// only runs functions synchronously, which take the statement lock as this call does, and the container's flags are
/// read without its lock.
SQLRETURN GetDataDirectly(const char* in_function, SQLHSTMT in_handle, SQLUSMALLINT in_column, SQLSMALLINT in_cType,
                          SQLPOINTER out_target, SQLLEN in_bufferLength, SQLLEN* out_indicator) noexcept
{
    ProfileLogger profile(in_function);
    // The whole call, lookup included, runs inside MapFailures. This function is noexcept, so an
    // exception that got out of it would end the process.
    return MapFailures<Statement>(
        FailureMapping::FULL, in_handle, in_function,
        [&]() -> SQLRETURN
        {
            Statement* statement = HandleLookup<Statement>::Find(in_handle);
            if (!statement)
            {
                LogInvalidHandle(HandleLookup<Statement>::INVALID_TEXT, in_function);
                return SQL_INVALID_HANDLE;
            }
            // Optional because the lock is taken only in some cases, yet once taken it must last
            // until the lambda returns, through the fetch itself and not just the checks.
            std::optional<Ovrin::Support::CriticalSectionLock> lock;
            // With asynchronous execution off for the whole driver, neither the lock nor the two
            // checks below are needed.
            if (!Driver::s_disableOdbcAsyncExecution)
            {
                // The lock is skipped only if the driver reports no asynchronous mode and this
                // statement does not execute asynchronously; either one alone is enough to take
                // it. It has to come before the checks, or a task could be started between them
                // and the fetch.
                if (!Driver::ReportsNoAsynchronousMode() || statement->IsExecutionAsynchronousAtomic())
                    lock.emplace(statement->GetTaskCondition());
                // A pending task may still be using the statement, so the call is turned back
                // before the statement's own SQLGetData is reached.
                if (statement->HasTask())
                {
                    OVRIN_TRACE(1, "%s: %s", in_function,
                                "Already have an asynchronous task executing on this statement, DM should detect "
                                "this!");
                    return SQL_ERROR;
                }
                // Covers a call that the dispatcher runs on another thread without a task object,
                // which HasTask does not show.
                if (statement->IsOperationExecutingSynchronously())
                {
                    OVRIN_TRACE(1, "%s: %s", in_function,
                                "Already have a synchronous task executing on this statement, DM should detect "
                                "this!");
                    return SQL_ERROR;
                }
            }
            // Created only after the refusals, so a refused call has no event helper.
            EventHandlerHelper events(SQL_API_SQLGETDATA);
            HandleLookup<Statement>::Start(events, *statement);
            // The arguments go on unchanged, null pointers included; checking them is left to the
            // statement.
            return statement->SQLGetData(in_column, in_cType, out_target, in_bufferLength, out_indicator);
        });
}
} // namespace

// The exports are the library's interface (the version script keeps everything else local). C linkage makes a
// definition whose prototype differs from the ODBC headers' a compile error.
#pragma GCC visibility push(default)
extern "C"
{

    // This and the exports below share one shape: the gate comes first, then the floating-point
    // guard, which lives until the export returns, then the arguments are packed for DoTask.
    // Checks that belong to a single function are made in its task or statement, not here.
    SQLRETURN SQL_API SQLExecDirect(SQLHSTMT StatementHandle, SQLCHAR* StatementText, SQLINTEGER TextLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLExecDirect));
        FPExceptionDisabler fpGuard;
        // The braces fill the members by position, so their order must match TaskParameters; two
        // neighbouring members of the same type could be swapped without a compile error. The text
        // is passed on as the caller's pointer, and a TextLength of SQL_NTS is not resolved here.
        SQLExecDirectTask<false>::TaskParameters parameters{StatementText, TextLength};
        return DoTask<SQLExecDirectTask<false>>(OVRIN_EXPORT_NAME(SQLExecDirect), StatementHandle, parameters);
    }

    // The template argument true selects the wide text. TextLength then counts characters and not
    // bytes: "SELECT 1" is 8, although it takes 16 bytes with a two-byte SQLWCHAR.
    SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT StatementHandle, SQLWCHAR* StatementText, SQLINTEGER TextLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLExecDirectW));
        FPExceptionDisabler fpGuard;
        SQLExecDirectTask<true>::TaskParameters parameters{StatementText, TextLength};
        return DoTask<SQLExecDirectTask<true>>(OVRIN_EXPORT_NAME(SQLExecDirectW), StatementHandle, parameters);
    }

    // Takes the same arguments as SQLExecDirect but a different task: the text is prepared here
    // and run later by SQLExecute on the same statement handle.
    SQLRETURN SQL_API SQLPrepare(SQLHSTMT StatementHandle, SQLCHAR* StatementText, SQLINTEGER TextLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLPrepare));
        FPExceptionDisabler fpGuard;
        SQLPrepareTask<false>::TaskParameters parameters{StatementText, TextLength};
        return DoTask<SQLPrepareTask<false>>(OVRIN_EXPORT_NAME(SQLPrepare), StatementHandle, parameters);
    }

    SQLRETURN SQL_API SQLPrepareW(SQLHSTMT StatementHandle, SQLWCHAR* StatementText, SQLINTEGER TextLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLPrepareW));
        FPExceptionDisabler fpGuard;
        // Task, parameters and export name must all be the wide variant; the assertion above ties
        // the task to its identifier, but not the name given to DoTask.
        SQLPrepareTask<true>::TaskParameters parameters{StatementText, TextLength};
        return DoTask<SQLPrepareTask<true>>(OVRIN_EXPORT_NAME(SQLPrepareW), StatementHandle, parameters);
    }

    SQLRETURN SQL_API SQLExecute(SQLHSTMT StatementHandle)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLExecute));
        FPExceptionDisabler fpGuard;
        // Has no members to fill, as the prepared text and the bound parameters belong to the
        // statement. The object exists only because DoTask takes one for every task.
        SQLExecuteTask::TaskParameters parameters{};
        return DoTask<SQLExecuteTask>(OVRIN_EXPORT_NAME(SQLExecute), StatementHandle, parameters);
    }

    // Has a task of its own and is not routed through SQLFetchScroll, so the two can be configured
    // separately.
    SQLRETURN SQL_API SQLFetch(SQLHSTMT StatementHandle)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLFetch));
        FPExceptionDisabler fpGuard;
        SQLFetchTask::TaskParameters parameters{};
        return DoTask<SQLFetchTask>(OVRIN_EXPORT_NAME(SQLFetch), StatementHandle, parameters);
    }

    SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT StatementHandle, SQLSMALLINT FetchOrientation, SQLLEN FetchOffset)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLFetchScroll));
        FPExceptionDisabler fpGuard;
        // FetchOffset is signed and goes on for every orientation, although ODBC gives it a
        // meaning only for some, such as SQL_FETCH_ABSOLUTE and SQL_FETCH_RELATIVE. With
        // SQL_FETCH_RELATIVE, -1 moves back by one row.
        SQLFetchScrollTask::TaskParameters parameters{FetchOrientation, FetchOffset};
        return DoTask<SQLFetchScrollTask>(OVRIN_EXPORT_NAME(SQLFetchScroll), StatementHandle, parameters);
    }

    SQLRETURN SQL_API SQLGetData(SQLHSTMT StatementHandle, SQLUSMALLINT Col_or_Param_Num, SQLSMALLINT TargetType,
                                 SQLPOINTER TargetValuePtr, SQLLEN BufferLength, SQLLEN* StrLen_or_IndPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetData));
        FPExceptionDisabler fpGuard;
        // The flag is driver-wide, so it is the same for every statement. The direct path builds
        // no task, and since SQLGetData is often called once per column and row, that cost would
        // recur for each cell: 1000 rows of 20 columns make 20000 calls.
        if (!Driver::s_allowSqlGetDataToBeCancelledOrRunAsynchronously)
            return GetDataDirectly(OVRIN_EXPORT_NAME(SQLGetData), StatementHandle, Col_or_Param_Num, TargetType,
                                   TargetValuePtr, BufferLength, StrLen_or_IndPtr);
        // The target and indicator pointers are the application's own buffers. If the call runs
        // asynchronously they must stay valid until it has completed, not just until this function
        // returns.
        SQLGetDataTask::TaskParameters parameters{Col_or_Param_Num, TargetType, TargetValuePtr, BufferLength,
                                                  StrLen_or_IndPtr};
        return DoTask<SQLGetDataTask>(OVRIN_EXPORT_NAME(SQLGetData), StatementHandle, parameters);
    }

    // Moves the statement itself on to its next result, so it needs no argument but the handle.
    // SQL_NO_DATA is the normal end of an application's loop, not a failure.
    SQLRETURN SQL_API SQLMoreResults(SQLHSTMT StatementHandle)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLMoreResults));
        FPExceptionDisabler fpGuard;
        SQLMoreResultsTask::TaskParameters parameters{};
        return DoTask<SQLMoreResultsTask>(OVRIN_EXPORT_NAME(SQLMoreResults), StatementHandle, parameters);
    }

    SQLRETURN SQL_API SQLNumParams(SQLHSTMT StatementHandle, SQLSMALLINT* ParameterCountPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLNumParams));
        FPExceptionDisabler fpGuard;
        // The count is written through the caller's pointer, which is not tested for null here.
        SQLNumParamsTask::TaskParameters parameters{ParameterCountPtr};
        return DoTask<SQLNumParamsTask>(OVRIN_EXPORT_NAME(SQLNumParams), StatementHandle, parameters);
    }

    // Reports a count only; the columns themselves are described by SQLDescribeCol and
    // SQLColAttribute.
    SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT StatementHandle, SQLSMALLINT* ColumnCountPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLNumResultCols));
        FPExceptionDisabler fpGuard;
        SQLNumResultColsTask::TaskParameters parameters{ColumnCountPtr};
        return DoTask<SQLNumResultColsTask>(OVRIN_EXPORT_NAME(SQLNumResultCols), StatementHandle, parameters);
    }

    // Part of data at execution: after SQL_NEED_DATA the application calls this to learn which
    // parameter is wanted, sends its value with SQLPutData, and calls this again. With two such
    // parameters it is called three times, the last one letting the execution go on.
    SQLRETURN SQL_API SQLParamData(SQLHSTMT StatementHandle, SQLPOINTER* ValuePtrPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLParamData));
        FPExceptionDisabler fpGuard;
        SQLParamDataTask::TaskParameters parameters{ValuePtrPtr};
        return DoTask<SQLParamDataTask>(OVRIN_EXPORT_NAME(SQLParamData), StatementHandle, parameters);
    }

    // May be called several times for one parameter, each call adding a piece, so the state
    // between calls lives in the statement and not in these parameters.
    SQLRETURN SQL_API SQLPutData(SQLHSTMT StatementHandle, SQLPOINTER DataPtr, SQLLEN StrLen_or_Ind)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLPutData));
        FPExceptionDisabler fpGuard;
        // StrLen_or_Ind is a length or a negative marker such as SQL_NULL_DATA, so it must stay
        // signed on its way to the task.
        SQLPutDataTask::TaskParameters parameters{DataPtr, StrLen_or_Ind};
        return DoTask<SQLPutDataTask>(OVRIN_EXPORT_NAME(SQLPutData), StatementHandle, parameters);
    }

    SQLRETURN SQL_API SQLSetPos(SQLHSTMT StatementHandle, SQLSETPOSIROW RowNumber, SQLUSMALLINT Operation,
                                SQLUSMALLINT LockType)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetPos));
        FPExceptionDisabler fpGuard;
        // RowNumber counts from 1 within the rowset, and 0 means every row of it, so 0 must not be
        // rejected as missing on the way.
        SQLSetPosTask::TaskParameters parameters{RowNumber, Operation, LockType};
        return DoTask<SQLSetPosTask>(OVRIN_EXPORT_NAME(SQLSetPos), StatementHandle, parameters);
    }

    SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLCHAR* ColumnName,
                                     SQLSMALLINT BufferLength, SQLSMALLINT* NameLengthPtr, SQLSMALLINT* DataTypePtr,
                                     SQLULEN* ColumnSizePtr, SQLSMALLINT* DecimalDigitsPtr, SQLSMALLINT* NullablePtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLDescribeCol));
        FPExceptionDisabler fpGuard;
        // Eight values are passed by position, among them three SQLSMALLINT pointers, so the
        // compiler would not notice if, say, DecimalDigitsPtr and NullablePtr changed places.
        SQLDescribeColTask<false>::TaskParameters parameters{ColumnNumber,     ColumnName,  BufferLength,
                                                             NameLengthPtr,    DataTypePtr, ColumnSizePtr,
                                                             DecimalDigitsPtr, NullablePtr};
        return DoTask<SQLDescribeColTask<false>>(OVRIN_EXPORT_NAME(SQLDescribeCol), StatementHandle, parameters);
    }

    // BufferLength counts characters here, whereas SQLColAttributeW below takes bytes. For a
    // buffer of 64 two-byte characters the application passes 64 to this function and 128 to that
    // one.
    SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLWCHAR* ColumnName,
                                      SQLSMALLINT BufferLength, SQLSMALLINT* NameLengthPtr, SQLSMALLINT* DataTypePtr,
                                      SQLULEN* ColumnSizePtr, SQLSMALLINT* DecimalDigitsPtr, SQLSMALLINT* NullablePtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLDescribeColW));
        FPExceptionDisabler fpGuard;
        SQLDescribeColTask<true>::TaskParameters parameters{ColumnNumber,     ColumnName,  BufferLength,
                                                            NameLengthPtr,    DataTypePtr, ColumnSizePtr,
                                                            DecimalDigitsPtr, NullablePtr};
        return DoTask<SQLDescribeColTask<true>>(OVRIN_EXPORT_NAME(SQLDescribeColW), StatementHandle, parameters);
    }

    SQLRETURN SQL_API SQLColAttribute(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLUSMALLINT FieldIdentifier,
                                      SQLPOINTER CharacterAttributePtr, SQLSMALLINT BufferLength,
                                      SQLSMALLINT* StringLengthPtr, SQLLEN* NumericAttributePtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLColAttribute));
        FPExceptionDisabler fpGuard;
        // Both outputs are passed for every field, as FieldIdentifier decides which is used: text
        // goes to CharacterAttributePtr with its length in StringLengthPtr, numbers go to
        // NumericAttributePtr. The choice is made in the task.
        SQLColAttributeTask<false>::TaskParameters parameters{ColumnNumber, FieldIdentifier, CharacterAttributePtr,
                                                              BufferLength, StringLengthPtr, NumericAttributePtr};
        return DoTask<SQLColAttributeTask<false>>(OVRIN_EXPORT_NAME(SQLColAttribute), StatementHandle, parameters);
    }

    // CharacterAttributePtr is an untyped pointer in both forms, so only the template argument
    // tells the task that the text is wide.
    SQLRETURN SQL_API SQLColAttributeW(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber,
                                       SQLUSMALLINT FieldIdentifier, SQLPOINTER CharacterAttributePtr,
                                       SQLSMALLINT BufferLength, SQLSMALLINT* StringLengthPtr,
                                       SQLLEN* NumericAttributePtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLColAttributeW));
        FPExceptionDisabler fpGuard;
        SQLColAttributeTask<true>::TaskParameters parameters{ColumnNumber, FieldIdentifier, CharacterAttributePtr,
                                                             BufferLength, StringLengthPtr, NumericAttributePtr};
        return DoTask<SQLColAttributeTask<true>>(OVRIN_EXPORT_NAME(SQLColAttributeW), StatementHandle, parameters);
    }

    SQLRETURN SQL_API SQLDescribeParam(SQLHSTMT StatementHandle, SQLUSMALLINT ParameterNumber, SQLSMALLINT* DataTypePtr,
                                       SQLULEN* ParameterSizePtr, SQLSMALLINT* DecimalDigitsPtr,
                                       SQLSMALLINT* NullablePtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLDescribeParam));
        FPExceptionDisabler fpGuard;
        // Parameters are numbered from 1 in the order of their markers, and the number is handed
        // on without a range check here.
        SQLDescribeParamTask::TaskParameters parameters{ParameterNumber, DataTypePtr, ParameterSizePtr,
                                                        DecimalDigitsPtr, NullablePtr};
        return DoTask<SQLDescribeParamTask>(OVRIN_EXPORT_NAME(SQLDescribeParam), StatementHandle, parameters);
    }

} // extern "C"
#pragma GCC visibility pop
