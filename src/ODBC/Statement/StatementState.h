// StatementState: the base of the ODBC statement states; a statement holds exactly one at a time and asks it what
// every statement function does.
#pragma once

#include "ODBC/Catalog/CatalogFunctionId.h"
#include "Support/DiagState.h"

#include <sql.h>

#include <atomic>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
class Variant;
} // namespace Support

namespace ODBC
{
class QueryManager;
class SQLQueryManager;
class Statement;
class StatementState;

/// What a state operation hands back to the frame: the next state (null: stay; a new object the statement then
/// owns) and the SQLRETURN.
using StateResult = std::pair<StatementState*, SQLRETURN>;

/// A state belongs to one statement and is replaced only through Statement::TransitionState; it is used under the
/// statement lock (SQLCancel: under the cancel lock only). Refusals throw an ErrorException and leave the state,
/// the query manager and the descriptors as they were.
class StatementState
{
public:
    virtual ~StatementState();

    StatementState(const StatementState&) = delete;
    StatementState& operator=(const StatementState&) = delete;

    /// The statement has an open cursor in this state.
    bool HasCursor() const { return m_hasCursor; }

    /// The statement waits for data at execution in this state (false unless a state says otherwise).
    virtual bool IsNeedDataState() const;

    /// Binds (target given) or unbinds the column in the ARD: column 0 HYC00 "BookmarkColumnNotSupported", an
    /// unsupported C type HYC00 "SqlCTypeNotSupported", a column above SQL_MAX_COLUMNS_IN_SELECT 07009; a failed
    /// bind leaves the column unbound.
    virtual void SQLBindCol(unsigned short in_column, short in_cType, void* in_target, long in_bufferLength,
                            long* in_indicator);
    /// Binds a parameter in the APD and IPD: HY003, HY004, 07006 for types, HY009 for an output character or
    /// binary parameter without a buffer; a failed first bind drops the records it made, a failed rebind keeps them.
    virtual void SQLBindParameter(unsigned short in_parameter, short in_ioType, short in_cType, short in_sqlType,
                                  unsigned long in_columnSize, short in_decimalDigits, void* in_value,
                                  long in_bufferLength, long* in_indicator);
    /// Inside a cancelable function: the DSI statement's OnCancel and the query manager's cancel; otherwise nothing.
    virtual StatementState* SQLCancel();
    /// 24000 "InvalidCursorState".
    virtual StatementState* SQLCloseCursor();
    virtual StateResult SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                         short in_bufferLength, short* out_stringLength, long* out_numeric) = 0;
    /// Describes a column from the IRD; 07009 for a column without record.
    virtual void SQLDescribeColW(unsigned short in_column, wchar_t* out_name, short in_bufferLength,
                                 short* out_nameLength, short* out_dataType, unsigned long* out_columnSize,
                                 short* out_decimalDigits, short* out_nullable);
    /// HY010.
    virtual void SQLDescribeParam(unsigned short in_parameter, short* out_dataType, unsigned long* out_size,
                                  short* out_decimalDigits, short* out_nullable);
    /// The end of a transaction of the statement's connection; in_keepExecuted is the transaction manager's flag.
    virtual StateResult EndTransaction(short in_completionType, bool in_keepExecuted) = 0;
    virtual StateResult SQLExecDirectW(wchar_t* in_text, int in_length) = 0;
    virtual StateResult SQLExecute() = 0;
    /// HY010.
    virtual StateResult SQLExtendedFetch(unsigned short in_orientation, long in_offset, unsigned long* out_rowCount,
                                         unsigned short* out_rowStatus);
    virtual StateResult SQLFetch() = 0;
    virtual StateResult SQLFetchScroll(short in_orientation, long in_offset) = 0;
    /// SQL_CLOSE nothing, SQL_UNBIND and SQL_RESET_PARAMS empty the ARD and APD, SQL_DROP an assertion, others
    /// HY092.
    virtual StatementState* SQLFreeStmt(unsigned short in_option);
    virtual void SQLGetCursorNameW(wchar_t* out_name, short in_bufferLength, short* out_nameLength);
    virtual StateResult SQLGetData(unsigned short in_column, short in_cType, void* out_target, long in_bufferLength,
                                   long* out_indicator) = 0;
    virtual void SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength);
    virtual StateResult SQLMoreResults() = 0;
    virtual void SQLNumParams(short* out_count);
    virtual void SQLNumResultCols(short* out_count);
    /// HY010.
    virtual StateResult SQLParamData(void** out_value);
    /// Begins a transaction, drops the old query and prepares the text (HY009 null text, HY090 length 0; both
    /// before anything is dropped); (null, SQL_ERROR) when no transaction could be begun.
    virtual StateResult SQLPrepareW(wchar_t* in_text, int in_length);
    /// HY010.
    virtual StateResult SQLPutData(void* in_data, long in_length);
    /// -1 when unknown; a count beyond the signed 64-bit range is -1 with warning 01000.
    virtual void SQLRowCount(long* out_count);
    virtual void SQLSetCursorNameW(wchar_t* in_name, short in_length);
    virtual StateResult SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType) = 0;
    virtual void SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length);
    /// A catalog function with its arguments in the function's order.
    virtual StateResult ExecuteCatalogFunction(CatalogFunctionId in_function,
                                               const std::vector<Support::Variant>& in_arguments) = 0;
    /// The state a call of SQLPrepare, SQLExecDirect or a catalog function leaves when the driver refused its text
    /// before anything of it ran, owned by the caller (null: this one stays): as after any failure of those calls, the
    /// allocated state S1, without a prepared statement. Refuses as the call would where it cannot be made.
    virtual StatementState* AfterRefusedText();

    /// Tests only: called by a catalog function right after its data engine was made (the data source may have
    /// admitted the engine's execution), before the function looks for a cancel; null (the default) calls nothing.
    static std::atomic<void (*)()> s_catalogEngineMadeHookForTesting;

protected:
    /// The class name of the state's log lines.
    static constexpr const char* CLASS_NAME = "StatementState";

    StatementState(Statement& in_statement, bool in_hasCursor);

    /// The one way a state refuses a function: an ErrorException of component ODBC with the key (row and column
    /// -1), traced first unless in_traced is false. The state does not change.
    [[noreturn]] static void Refuse(Support::DiagState in_state, const Support::ovrin_wstring& in_key,
                                    bool in_traced = true);

    /// A new query manager for the text (converted from the application's wide characters), owned by the caller.
    SQLQueryManager* InternalPrepare(wchar_t* in_text, int in_length, bool in_isDirect);
    /// Executes the manager's query under the APD and IPD locks and completes the execution.
    SQLRETURN InternalExecute(QueryManager& in_queryManager);
    /// The result of an execution reaches the diagnostics and the IRD (SQL_ERROR and SQL_NEED_DATA: nothing).
    void CompleteExecution(QueryManager& in_queryManager, SQLRETURN in_rc);
    /// Prepares and executes in one step; SQL_ERROR and exceptions drop the new query manager.
    SQLRETURN DoExecDirect(wchar_t* in_text, int in_length);
    SQLRETURN DoExecute();
    /// The next state after an execution: need data (S8 of the source), S5 for a result set, S4 otherwise; SQL_ERROR
    /// stays (callers with another error state decide before).
    StateResult NextStateAfterExecution(SQLRETURN in_rc, int in_needDataSource);
    /// The state of the prepared query after a failed execution, owned by the caller: S3 when the prepare described
    /// a result set, else S2.
    StatementState* NewPreparedQueryState();
    /// SQLExecDirect that handles its own failures (from S2 to S7): need data, S4 or S5; SQL_ERROR and every
    /// exception (posted here) give S1 with SQL_ERROR.
    StateResult ExecDirectHandled(wchar_t* in_text, int in_length);
    /// SQLMoreResults in S4 to S7: S5 for a result set, S4 for a row count (in S4: stay); without a next result
    /// SQL_NO_DATA and S2 (from S4) or S3 (from a cursor state) when prepared by SQLPrepare, else S1.
    StateResult MoreResults(bool in_fromCursor);
    /// The current result is a result set.
    bool HasResultSet();
    StateResult DoColAttributeAllFields(unsigned short in_column, unsigned short in_field, void* out_character,
                                        short in_bufferLength, short* out_stringLength, long* out_numeric);
    /// Runs a catalog function into a new catalog query manager (SQLTables' special forms reclassified unless
    /// SQL_ATTR_METADATA_ID is on) and describes its result in the IRD.
    void DoExecuteCatalogFunction(CatalogFunctionId in_function, const std::vector<Support::Variant>& in_arguments);
    /// Only SQL_DESC_COUNT is answered; HY091 "InvalidDescFieldIdent" otherwise.
    StateResult DoColAttributeOnlyCount(unsigned short in_field, short* out_stringLength, long* out_numeric);
    /// Posts an exception caught by a state that handles it itself: an ErrorException as it is, std::bad_alloc as
    /// in_badAllocAsHY001 says (HY001 "MemAllocErr") or else as HY000 "GenErr1", anything else as HY000 "GenErr1";
    /// logged under the function's name. Call inside a catch block.
    void PostCurrentException(const char* in_function, bool in_badAllocAsHY001);
    /// The DSI connection allows a cursor to be abandoned (DSI_CONN_ALLOW_CURSOR_ABANDONMENT is 1).
    bool IsCursorAbandonmentAllowed();

    Statement& m_statement; // the owner

private:
    const bool m_hasCursor;
};
} // namespace ODBC
} // namespace Ovrin
