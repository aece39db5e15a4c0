// The statement control exports: cancelling, closing, freeing, the ODBC 2 fetch, the row count, cursor names and
// the native SQL text; all run directly on the statement or connection.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "ODBC/CInterface/AnsiOutputConversion.h"
#include "ODBC/CInterface/ExportFrame.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/CInterface/HandleRelease.h"
#include "ODBC/CInterface/StatementText.h"

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace
{
/// SQLCancel's whole frame, also run by SQLCancelHandle for a statement. The statement's cancel operation takes only
/// its cancel lock, so it runs while another call on the statement is in progress.
SQLRETURN CancelStatement(SQLHSTMT in_statement)
{
    // The gate stands ahead of the frame, so it is passed before the handle is looked up. Both
    // callers rely on this gate: SQLCancel has none of its own, and SQLCancelHandle passes it in
    // addition to its own.
    OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLCancel));
    return RunDirectExport<Statement>(OVRIN_EXPORT_NAME(SQLCancel), OVRIN_EXPORT_ID(SQLCancel), FailureMapping::SHORT,
                                      in_statement, [](Statement& in_object) { return in_object.SQLCancel(); });
}
} // namespace

// The exports are the library's interface (the version script keeps everything else local). C linkage makes a
// definition whose prototype differs from the ODBC headers' a compile error.
#pragma GCC visibility push(default)
extern "C"
{

    // Only forwards; gate, handle lookup and failure mapping all happen in CancelStatement, so a
    // change made there also reaches SQLCancelHandle.
    SQLRETURN SQL_API SQLCancel(SQLHSTMT StatementHandle)
    {
        return CancelStatement(StatementHandle);
    }

    // Chooses the object to cancel by handle type. The connection case builds its frame by hand
    // here, while the statement case hands over to the frame of SQLCancel.
    SQLRETURN SQL_API SQLCancelHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle)
    {
        const char* function = OVRIN_EXPORT_NAME(SQLCancelHandle);
        OVRIN_EXPORT_GATE(function);
        // Declared before the profile logger and so destroyed after it: floating-point flags
        // raised while the logger finishes are still dropped before the caller gets control back.
        FPExceptionDisabler fpGuard;
        ProfileLogger profile(function);
        switch (HandleType)
        {
        case SQL_HANDLE_DBC:
            // The return type is spelled out because SQL_INVALID_HANDLE is a plain int constant
            // while the cancel call yields an SQLRETURN; deduction would reject two different
            // types.
            return MapFailures<Connection>(FailureMapping::SHORT, InputHandle, function,
                                           [&]() -> SQLRETURN
                                           {
                                               // Created before the lookup and tied to the
                                               // connection only once that is found. As a local of
                                               // the lambda it lives until the cancel call has
                                               // returned.
                                               EventHandlerHelper events(OVRIN_EXPORT_ID(SQLCancelHandle));
                                               Connection* connection = HandleLookup<Connection>::Find(InputHandle);
                                               if (!connection)
                                               {
                                                   // With no connection there is no object to hold a
                                                   // diagnostic, so the bad handle is only logged and
                                                   // told through the return code.
                                                   LogInvalidHandle(HandleLookup<Connection>::INVALID_TEXT, function);
                                                   return SQL_INVALID_HANDLE;
                                               }
                                               HandleLookup<Connection>::Start(events, *connection);
                                               return connection->SQLCancelHandle();
                                           });
        case SQL_HANDLE_STMT:
            // From here on the call runs under the name and export id of SQLCancel, inside the
            // profile entry already opened for SQLCancelHandle.
            return CancelStatement(InputHandle);
        default:
            // Other types, such as SQL_HANDLE_ENV or SQL_HANDLE_DESC, fail without the handle
            // being looked up, so no diagnostic is posted on it.
            return SQL_ERROR;
        }
    }

    // Closes through the statement's own SQLCloseCursor operation. SQLFreeStmt with SQL_CLOSE does
    // not come this way; it reaches the statement's SQLFreeStmt instead, so a change to one does
    // not carry over to the other.
    SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT StatementHandle)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLCloseCursor));
        return RunDirectExport<Statement>(OVRIN_EXPORT_NAME(SQLCloseCursor), OVRIN_EXPORT_ID(SQLCloseCursor),
                                          FailureMapping::SHORT, StatementHandle,
                                          [](Statement& in_statement) { return in_statement.SQLCloseCursor(); });
    }

    SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT StatementHandle, SQLUSMALLINT Option)
    {
        // Dropping is freeing the handle, with that routine's own gate; the statement never sees SQL_DROP.
        if (SQL_DROP == Option)
            return SQLFreeHandle_IMPL(SQL_HANDLE_STMT, StatementHandle);
        // Placed after the SQL_DROP branch, so a drop meets only the state handling of
        // SQLFreeHandle_IMPL, which may answer SQL_SUCCESS silently during unload.
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLFreeStmt));
        // Option is passed on without a range check: SQL_CLOSE, SQL_UNBIND, SQL_RESET_PARAMS and
        // unknown values alike are left to the statement to judge.
        return RunDirectExport<Statement>(OVRIN_EXPORT_NAME(SQLFreeStmt), OVRIN_EXPORT_ID(SQLFreeStmt),
                                          FailureMapping::SHORT, StatementHandle,
                                          [&](Statement& in_statement) { return in_statement.SQLFreeStmt(Option); });
    }

    SQLRETURN SQL_API SQLExtendedFetch(SQLHSTMT StatementHandle, SQLUSMALLINT FetchOrientation, SQLLEN FetchOffset,
                                       SQLULEN* RowCountPtr, SQLUSMALLINT* RowStatusArray)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLExtendedFetch));
        return RunDirectExport<Statement>(
            OVRIN_EXPORT_NAME(SQLExtendedFetch), OVRIN_EXPORT_ID(SQLExtendedFetch), FailureMapping::SHORT,
            StatementHandle,
            [&]
            {
                // Both outputs are optional, hence the null tests. This lambda takes no statement:
                // it only gives the caller's variables a defined value, apart from the fetch in
                // the lambda that follows.
                if (RowCountPtr)
                    *RowCountPtr = 0;
                // Only the first element is written, because the number of rows the caller's array
                // has room for is not known at this point.
                if (RowStatusArray)
                    RowStatusArray[0] = 0;
            },
            [&](Statement& in_statement)
            { return in_statement.SQLExtendedFetch(FetchOrientation, FetchOffset, RowCountPtr, RowStatusArray); });
    }

    SQLRETURN SQL_API SQLRowCount(SQLHSTMT StatementHandle, SQLLEN* RowCountPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLRowCount));
        return RunDirectExport<Statement>(
            OVRIN_EXPORT_NAME(SQLRowCount), OVRIN_EXPORT_ID(SQLRowCount), FailureMapping::SHORT, StatementHandle,
            [&]
            {
                // The preset is -1, not 0, since 0 would read as a statement that affected no
                // rows, while -1 is ODBC's value for a count that is not available.
                if (RowCountPtr)
                    *RowCountPtr = -1;
            },
            [&](Statement& in_statement) { return in_statement.SQLRowCount(RowCountPtr); });
    }

    SQLRETURN SQL_API SQLGetCursorNameW(SQLHSTMT StatementHandle, SQLWCHAR* CursorName, SQLSMALLINT BufferLength,
                                        SQLSMALLINT* NameLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetCursorNameW));
        return RunDirectExport<Statement>(
            OVRIN_EXPORT_NAME(SQLGetCursorNameW), OVRIN_EXPORT_ID(SQLGetCursorNameW), FailureMapping::SHORT,
            StatementHandle,
            [&]
            {
                if (NameLengthPtr)
                    *NameLengthPtr = 0;
            },
            [&](Statement& in_statement) {
                // The cast changes the pointer type and converts no characters, so it holds only
                // while SQLWCHAR and wchar_t have the same width. The same goes for the other wide
                // exports below.
                return in_statement.SQLGetCursorNameW(reinterpret_cast<wchar_t*>(CursorName), BufferLength,
                                                      NameLengthPtr);
            });
    }

    // Gets the name from the statement's wide operation and converts it for the caller. The
    // exports here that convert text use FailureMapping::FULL; those that only forward use SHORT.
    SQLRETURN SQL_API SQLGetCursorName(SQLHSTMT StatementHandle, SQLCHAR* CursorName, SQLSMALLINT BufferLength,
                                       SQLSMALLINT* NameLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetCursorName));
        return RunDirectExport<Statement>(
            OVRIN_EXPORT_NAME(SQLGetCursorName), OVRIN_EXPORT_ID(SQLGetCursorName), FailureMapping::FULL,
            StatementHandle,
            [&]
            {
                if (NameLengthPtr)
                    *NameLengthPtr = 0;
            },
            [&](Statement& in_statement) -> SQLRETURN
            {
                // A negative length is refused only when there is a buffer to fill. With a null
                // CursorName the length describes nothing, and the call goes on so that the name
                // length can still be reported.
                if (CursorName && BufferLength < 0)
                {
                    PostInvalidLengthError(in_statement.GetDiagManager());
                    return SQL_ERROR;
                }
                // 32767 is the largest SQLSMALLINT, the type in which the name length is returned;
                // SQLNativeSql passes the SQLINTEGER maximum in the same place.
                return ConvertAnsiOutput(
                    in_statement.GetDiagManager(), CursorName, BufferLength, NameLengthPtr, 32767, AnsiUnit::CHARACTERS,
                    [&](void* in_wide, std::int64_t in_wideLength, SQLSMALLINT* out_wideLength)
                    {
                        // The wide length arrives as 64 bits but the statement takes an
                        // SQLSMALLINT. A plain cast would turn 40000 into -25536, a negative
                        // buffer length.
                        return in_statement.SQLGetCursorNameW(static_cast<wchar_t*>(in_wide),
                                                              ClampToSmallLength(in_wideLength), out_wideLength);
                    });
            });
    }

    SQLRETURN SQL_API SQLSetCursorNameW(SQLHSTMT StatementHandle, SQLWCHAR* CursorName, SQLSMALLINT NameLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetCursorNameW));
        // NameLength goes through untouched, so SQL_NTS reaches the statement as it is and must be
        // resolved there.
        return RunDirectExport<Statement>(
            OVRIN_EXPORT_NAME(SQLSetCursorNameW), OVRIN_EXPORT_ID(SQLSetCursorNameW), FailureMapping::SHORT,
            StatementHandle,
            [&](Statement& in_statement)
            { return in_statement.SQLSetCursorNameW(reinterpret_cast<wchar_t*>(CursorName), NameLength); });
    }

    SQLRETURN SQL_API SQLSetCursorName(SQLHSTMT StatementHandle, SQLCHAR* CursorName, SQLSMALLINT NameLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetCursorName));
        return RunDirectExport<Statement>(OVRIN_EXPORT_NAME(SQLSetCursorName), OVRIN_EXPORT_ID(SQLSetCursorName),
                                          FailureMapping::FULL, StatementHandle,
                                          [&](Statement& in_statement) -> SQLRETURN
                                          {
                                              // A null name has nothing to convert; the statement
                                              // receives it with the caller's original length and
                                              // decides the outcome, as it does for the wide
                                              // export.
                                              if (!CursorName)
                                                  return in_statement.SQLSetCursorNameW(nullptr, NameLength);
                                              // The converted copy must stay a named local,
                                              // because the statement is given a pointer into it.
                                              // The length passed on is that of the converted
                                              // text, not NameLength: in UTF-8 an accented letter
                                              // can take two bytes yet become one wide character.
                                              AnsiInputString name(CursorName, NameLength, false);
                                              return in_statement.SQLSetCursorNameW(
                                                  name.Get(), ToSmallInputLength(name.GetLength()));
                                          });
    }

    SQLRETURN SQL_API SQLNativeSqlW(SQLHDBC ConnectionHandle, SQLWCHAR* InStatementText, SQLINTEGER TextLength1,
                                    SQLWCHAR* OutStatementText, SQLINTEGER BufferLength, SQLINTEGER* TextLength2Ptr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLNativeSqlW));
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLNativeSqlW), OVRIN_EXPORT_ID(SQLNativeSqlW), FailureMapping::SHORT, ConnectionHandle,
            [&](Connection& in_connection)
            {
                // No result is used, so the check can stop the call only by throwing. It has to
                // come before the text is handed to the connection.
                CheckStatementText(InStatementText, TextLength1);
                return in_connection.SQLNativeSqlW(reinterpret_cast<wchar_t*>(InStatementText), TextLength1,
                                                   reinterpret_cast<wchar_t*>(OutStatementText), BufferLength,
                                                   TextLength2Ptr);
            });
    }

    SQLRETURN SQL_API SQLNativeSql(SQLHDBC ConnectionHandle, SQLCHAR* InStatementText, SQLINTEGER TextLength1,
                                   SQLCHAR* OutStatementText, SQLINTEGER BufferLength, SQLINTEGER* TextLength2Ptr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLNativeSql));
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLNativeSql), OVRIN_EXPORT_ID(SQLNativeSql), FailureMapping::FULL, ConnectionHandle,
            [&](Connection& in_connection) -> SQLRETURN
            {
                if (InStatementText && BufferLength < 0)
                {
                    PostInvalidLengthError(in_connection.GetDiagManager());
                    return SQL_ERROR;
                }
                // The caller's raw text and length are checked first, before the conversion below
                // reads them.
                CheckStatementText(InStatementText, TextLength1);
                AnsiInputString text(InStatementText, TextLength1, false, true);
                // Compares the conversion with the caller's bytes and throws on a fault, so badly
                // converted SQL never reaches the connection and no output is produced for it.
                FindConversionFault(text, InStatementText, TextLength1, STATEMENT_TEXT).ThrowIfFound();
                return ConvertAnsiOutput(in_connection.GetDiagManager(), OutStatementText, BufferLength, TextLength2Ptr,
                                         2147483647, AnsiUnit::CHARACTERS,
                                         [&](void* in_wide, std::int64_t in_wideLength, SQLINTEGER* out_wideLength)
                                         {
                                             // The input was converted once, outside this
                                             // callback, which captures it by reference; the text
                                             // therefore has to outlive the ConvertAnsiOutput
                                             // call. Only the output buffer and its length come
                                             // from the converter.
                                             return in_connection.SQLNativeSqlW(
                                                 text.Get(), static_cast<SQLINTEGER>(text.GetLength()),
                                                 static_cast<wchar_t*>(in_wide), static_cast<SQLINTEGER>(in_wideLength),
                                                 out_wideLength);
                                         });
            });
    }

} // extern "C"
#pragma GCC visibility pop
