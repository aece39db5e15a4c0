// StatementCalls: the statement task classes without strings, as data: per class its parameter pack (the export's
// arguments after the statement handle, in ODBC order), its function id, its name and the call it makes.
#pragma once

#include "ODBC/CInterface/StatementCallTask.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
namespace StatementCalls
{
/// Executions go through the parent connection, which counts them and opens transactions.
struct Execute
{
    // SQLExecute has no argument besides the handle, but StatementCallTask stores and passes a
    // pack for every call type, so an empty one is needed.
    struct TaskParameters
    {
    };
    // StatementCallTask republishes these three constants under the same names. They must all
    // denote one function: a struct copied from another with a stale ASYNC_INDEX would still
    // compile.
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLEXECUTE;
    static constexpr const char* CLASS_NAME = "SQLExecuteTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLExecuteTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters&)
    {
        // The only call in this group not made on the statement itself: the connection receives
        // the statement's address, and its return code goes back unchanged.
        return io_statement.GetParentConnection()->SQLExecute(&io_statement);
    }
};

// There are no output pointers here, yet a fetch writes into the buffers bound earlier with
// SQLBindCol, so those too must stay valid while a posted fetch runs.
struct Fetch
{
    struct TaskParameters
    {
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLFETCH;
    static constexpr const char* CLASS_NAME = "SQLFetchTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLFetchTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters&) { return io_statement.SQLFetch(); }
};

struct FetchScroll
{
    struct TaskParameters
    {
        SQLSMALLINT FetchOrientation;
        // Signed, since a relative fetch may go backwards: with SQL_FETCH_RELATIVE and -10, a
        // rowset starting at row 21 is followed by one starting at row 11. The value is passed on
        // unchanged for every orientation.
        SQLLEN FetchOffset;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLFETCHSCROLL;
    static constexpr const char* CLASS_NAME = "SQLFetchScrollTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLFetchScrollTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters& in_parameters)
    {
        return io_statement.SQLFetchScroll(in_parameters.FetchOrientation, in_parameters.FetchOffset);
    }
};

// Long data is read by repeated calls for the same column, each with its own pack; the read
// position is not kept here. A 25-byte SQL_C_CHAR value read into a 10-byte buffer arrives as 9, 9
// and 7 bytes, each piece with its terminator.
struct GetData
{
    struct TaskParameters
    {
        SQLUSMALLINT Col_or_Param_Num;
        SQLSMALLINT TargetType;
        SQLPOINTER TargetValuePtr;
        SQLLEN BufferLength;
        // Receives SQL_NULL_DATA for a null value, otherwise the bytes that were left before this
        // call where that is known: 25, 16 and 7 for the value above.
        SQLLEN* StrLen_or_IndPtr;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLGETDATA;
    static constexpr const char* CLASS_NAME = "SQLGetDataTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLGetDataTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters& in_parameters)
    {
        return io_statement.SQLGetData(in_parameters.Col_or_Param_Num, in_parameters.TargetType,
                                       in_parameters.TargetValuePtr, in_parameters.BufferLength,
                                       in_parameters.StrLen_or_IndPtr);
    }
};

// SQL_NO_DATA, ODBC's answer when no further result exists, is passed back like any other return
// code and is not turned into an error.
struct MoreResults
{
    struct TaskParameters
    {
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLMORERESULTS;
    static constexpr const char* CLASS_NAME = "SQLMoreResultsTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLMoreResultsTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters&) { return io_statement.SQLMoreResults(); }
};

struct NumParams
{
    struct TaskParameters
    {
        // These tasks have no GetResults step, so the count is written through the pointer of the
        // call that posted the task, not through one given by a later collecting call.
        SQLSMALLINT* ParameterCountPtr;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLNUMPARAMS;
    static constexpr const char* CLASS_NAME = "SQLNumParamsTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLNumParamsTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters& in_parameters)
    {
        return io_statement.SQLNumParams(in_parameters.ParameterCountPtr);
    }
};

struct NumResultCols
{
    struct TaskParameters
    {
        // Receives 0 when the statement yields no result set, which is how an application tells an
        // update from a query.
        SQLSMALLINT* ColumnCountPtr;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLNUMRESULTCOLS;
    static constexpr const char* CLASS_NAME = "SQLNumResultColsTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLNumResultColsTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters& in_parameters)
    {
        return io_statement.SQLNumResultCols(in_parameters.ColumnCountPtr);
    }
};

// Part of the data-at-execution sequence: after an execution returns SQL_NEED_DATA, this call
// names the parameter wanted, PutData sends its value in one or more pieces, and this call is made
// again until no parameter is left.
struct ParamData
{
    struct TaskParameters
    {
        // Receives the application's own pointer value from SQLBindParameter, by which it
        // recognises the parameter; hence a pointer to a pointer.
        SQLPOINTER* ValuePtrPtr;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLPARAMDATA;
    static constexpr const char* CLASS_NAME = "SQLParamDataTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLParamDataTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters& in_parameters)
    {
        return io_statement.SQLParamData(in_parameters.ValuePtrPtr);
    }
};

struct PutData
{
    struct TaskParameters
    {
        // The pack copies the pointer, not the bytes behind it, so the application's buffer must
        // stay unchanged until a posted call completes.
        SQLPOINTER DataPtr;
        // A byte count or an indicator such as SQL_NULL_DATA or SQL_NTS; the indicators are
        // negative, so the type must stay signed.
        SQLLEN StrLen_or_Ind;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLPUTDATA;
    static constexpr const char* CLASS_NAME = "SQLPutDataTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLPutDataTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters& in_parameters)
    {
        return io_statement.SQLPutData(in_parameters.DataPtr, in_parameters.StrLen_or_Ind);
    }
};

struct SetPos
{
    struct TaskParameters
    {
        // Counts from 1 within the current rowset, not within the result: if the rowset starts at
        // row 21, 3 means row 23. 0 addresses the whole rowset for operations that allow it.
        SQLSETPOSIROW RowNumber;
        SQLUSMALLINT Operation;
        SQLUSMALLINT LockType;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLSETPOS;
    static constexpr const char* CLASS_NAME = "SQLSetPosTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLSetPosTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters& in_parameters)
    {
        return io_statement.SQLSetPos(in_parameters.RowNumber, in_parameters.Operation, in_parameters.LockType);
    }
};

struct DescribeParam
{
    struct TaskParameters
    {
        // Parameter markers are numbered from 1, left to right in the statement text.
        SQLUSMALLINT ParameterNumber;
        SQLSMALLINT* DataTypePtr;
        SQLULEN* ParameterSizePtr;
        SQLSMALLINT* DecimalDigitsPtr;
        SQLSMALLINT* NullablePtr;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLDESCRIBEPARAM;
    static constexpr const char* CLASS_NAME = "SQLDescribeParamTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLDescribeParamTask;
    static SQLRETURN Call(Statement& io_statement, const TaskParameters& in_parameters)
    {
        // The output pointers are forwarded without being looked at, so a null one reaches the
        // statement's SQLDescribeParam as null.
        return io_statement.SQLDescribeParam(in_parameters.ParameterNumber, in_parameters.DataTypePtr,
                                             in_parameters.ParameterSizePtr, in_parameters.DecimalDigitsPtr,
                                             in_parameters.NullablePtr);
    }
};
} // namespace StatementCalls

using SQLExecuteTask = StatementCallTask<StatementCalls::Execute>;
using SQLFetchTask = StatementCallTask<StatementCalls::Fetch>;
using SQLFetchScrollTask = StatementCallTask<StatementCalls::FetchScroll>;
using SQLGetDataTask = StatementCallTask<StatementCalls::GetData>;
using SQLMoreResultsTask = StatementCallTask<StatementCalls::MoreResults>;
using SQLNumParamsTask = StatementCallTask<StatementCalls::NumParams>;
using SQLNumResultColsTask = StatementCallTask<StatementCalls::NumResultCols>;
using SQLParamDataTask = StatementCallTask<StatementCalls::ParamData>;
using SQLPutDataTask = StatementCallTask<StatementCalls::PutData>;
using SQLSetPosTask = StatementCallTask<StatementCalls::SetPos>;
using SQLDescribeParamTask = StatementCallTask<StatementCalls::DescribeParam>;
} // namespace ODBC
} // namespace Ovrin
