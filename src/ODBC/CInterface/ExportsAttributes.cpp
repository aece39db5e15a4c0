// The attribute and information exports that run directly on the handle object.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "ODBC/Attributes/StatementAttributesInfo.h"
#include "ODBC/CInterface/AnsiOutputConversion.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/CInterface/ExportFrame.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/CInterface/SQLSetConnectAttrTask.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/ConditionalCriticalSectionLock.h"

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace
{
/// The type of a statement attribute as the ANSI exports see it: the standard table's, else the statement's custom
/// attribute's; HY092 "InvalidAttrIdent" with the number for one neither knows.
AttributeType ClassifyStatementAttribute(Statement& in_statement, SQLINTEGER in_attribute)
{
    // The standard table is asked first, so an identifier known to both sides gets the standard
    // type and the custom one is not consulted.
    if (StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute))
        return StatementAttributesInfo::s_instance.GetAttributeType(in_attribute);
    if (in_statement.GetAttributes()->IsCustomAttribute(in_attribute))
        return in_statement.GetAttributes()->GetCustomAttributeType(in_attribute);
    // The identifier is turned into decimal text for the message: attribute 99999, unknown to both
    // tables, is reported with "99999". The exception leaves through the export's lambda, so
    // MapFailures posts it unchanged and returns SQL_ERROR.
    throw ErrorException(DIAG_INVALID_ATTR_OPT_IDENT,
                         MakeDiagnostic(Ovrin::Msg::ODBC::InvalidAttrIdent,
                                        LocalizableString(ovrin_wstring(std::to_string(in_attribute)))));
}

/// While an asynchronous task of the statement is pending no attribute may change: HY011 "AttrCantBeSetNow" for a
/// cursor attribute of a statement prepared with SQLPrepare, else HY010 "FuncSeqErr". The test holds the task lock
/// (none when asynchronous execution is off driver-wide: no task can be pending).
void RefuseWhileATaskIsPending(Statement& in_statement, SQLINTEGER in_attribute)
{
    // Held until the function returns or throws, so the asynchronous flag, the task pointer and
    // the prepared flag are all read under one lock.
    ConditionalCriticalSectionLock lock(in_statement.GetTaskCondition(), !Driver::s_disableOdbcAsyncExecution);
    // Both conditions are needed for a refusal: a statement that is not executing asynchronously,
    // or one that has no task, passes straight through.
    if (!in_statement.IsExecutionAsynchronousAtomic() || !in_statement.GetTask())
        return;
    // Both halves must hold for HY011. A special attribute on a statement that was not prepared
    // through SQLPrepare falls through to HY010, and so does an ordinary attribute on a prepared
    // one.
    if (Statement::IsSpecialAttrToSetOnStmt(in_attribute) && in_statement.GetPreparedBySQLPrepare())
        throw ErrorException(DIAG_ATTR_CANT_BE_SET, ODBC_ERROR, Ovrin::Msg::ODBC::AttrCantBeSetNow.Key());
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Ovrin::Msg::ODBC::FuncSeqErr.Key());
}
} // namespace

// The exports are the library's interface (the version script keeps everything else local). C linkage makes a
// definition whose prototype differs from the ODBC headers' a compile error.
#pragma GCC visibility push(default)
extern "C"
{

    SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                    SQLINTEGER BufferLength, SQLINTEGER* StringLengthPtr)
    {
        // The gate stands ahead of RunDirectExport, hence ahead of the floating-point guard, the
        // profile record and the handle lookup. Keep it as the first statement of an export.
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetEnvAttr));
        // SHORT means that even std::bad_alloc is posted as HY000 here. The form without an
        // invalid-handle callback is used, so on a bad handle the output arguments are left as the
        // application passed them.
        return RunDirectExport<Environment>(
            OVRIN_EXPORT_NAME(SQLGetEnvAttr), OVRIN_EXPORT_ID(SQLGetEnvAttr), FailureMapping::SHORT, EnvironmentHandle,
            [&](Environment& in_environment)
            { return in_environment.SQLGetEnvAttr(Attribute, ValuePtr, BufferLength, StringLengthPtr); });
    }

    SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                    SQLINTEGER StringLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetEnvAttr));
        // The lambda captures the arguments by reference, which is sound because RunDirectExport
        // calls it before returning. The value and its length go on unchanged, without any
        // conversion in this export.
        return RunDirectExport<Environment>(OVRIN_EXPORT_NAME(SQLSetEnvAttr), OVRIN_EXPORT_ID(SQLSetEnvAttr),
                                            FailureMapping::SHORT, EnvironmentHandle,
                                            [&](Environment& in_environment) {
                                                return in_environment.SQLSetEnvAttr(Attribute, ValuePtr, StringLength);
                                            });
    }

    SQLRETURN SQL_API SQLGetFunctions(SQLHDBC ConnectionHandle, SQLUSMALLINT FunctionId, SQLUSMALLINT* SupportedPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetFunctions));
        // This call uses the longer form with two lambdas: the first runs only when the handle
        // lookup fails, the second only when it succeeds.
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLGetFunctions), OVRIN_EXPORT_ID(SQLGetFunctions), FailureMapping::SHORT,
            ConnectionHandle,
            [&]
            {
                // With an invalid handle the operation never runs, so the answer is set to 0 here
                // and an application that ignores the return code does not read a leftover value.
                // A null pointer is skipped.
                if (SupportedPtr)
                    *SupportedPtr = 0;
            },
            [&](Connection& in_connection) { return in_connection.SQLGetFunctions(FunctionId, SupportedPtr); });
    }

    SQLRETURN SQL_API SQLGetInfoW(SQLHDBC ConnectionHandle, SQLUSMALLINT InfoType, SQLPOINTER InfoValuePtr,
                                  SQLSMALLINT BufferLength, SQLSMALLINT* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetInfoW));
        // The wide form needs no conversion, so string and numeric types take the same road and
        // the connection's operation gets the application's buffer directly.
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLGetInfoW), OVRIN_EXPORT_ID(SQLGetInfoW), FailureMapping::SHORT, ConnectionHandle,
            [&]
            {
                // Only the length is reset for an invalid handle; the value buffer is not touched.
                // The callback runs before SQL_INVALID_HANDLE is returned.
                if (StringLengthPtr)
                    *StringLengthPtr = 0;
            },
            [&](Connection& in_connection)
            { return in_connection.SQLGetInfoW(InfoType, InfoValuePtr, BufferLength, StringLengthPtr); });
    }

    SQLRETURN SQL_API SQLGetInfo(SQLHDBC ConnectionHandle, SQLUSMALLINT InfoType, SQLPOINTER InfoValuePtr,
                                 SQLSMALLINT BufferLength, SQLSMALLINT* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetInfo));
        // FULL separates an allocation failure, HY001, from other unexpected exceptions, HY000;
        // the wide twin uses SHORT and reports both as HY000.
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLGetInfo), OVRIN_EXPORT_ID(SQLGetInfo), FailureMapping::FULL, ConnectionHandle,
            [&](Connection& in_connection) -> SQLRETURN
            {
                // A type the layer does not know goes to the wide operation too, which answers it as SQLGetInfoW
                // does (HY096 "GetInfoPropNotFound" with the type for one without a value).
                if (!CInterfaceUtilities::IsStringInfoType(InfoType))
                    return in_connection.SQLGetInfoW(InfoType, InfoValuePtr, BufferLength, StringLengthPtr);
                // Checked only for string types, since the branch above has already returned for
                // the others. A length of -1 for a string type ends here, while the same -1 for a
                // numeric type is passed on as given. A length of 0 goes on to the conversion.
                if (BufferLength < 0)
                {
                    // The record is posted directly and SQL_ERROR returned, not thrown, so
                    // MapFailures passes the result through and does not clear or replace the
                    // record.
                    PostInvalidLengthError(in_connection.GetDiagManager());
                    return SQL_ERROR;
                }
                return ConvertAnsiOutput(
                    in_connection.GetDiagManager(), InfoValuePtr, BufferLength, StringLengthPtr, 32767, AnsiUnit::BYTES,
                    [&](void* in_wide, std::int64_t in_wideLength, SQLSMALLINT* out_wideLength) {
                        // The wide operation gets the buffer and length supplied by the converter,
                        // not InfoValuePtr and BufferLength. The narrowing cast goes with the
                        // limit of 32767 above, which is the largest SQLSMALLINT.
                        return in_connection.SQLGetInfoW(InfoType, in_wide, static_cast<SQLSMALLINT>(in_wideLength),
                                                         out_wideLength);
                    });
            });
    }

    SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                         SQLINTEGER BufferLength, SQLINTEGER* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetConnectAttrW));
        // The connection has one SQLGetConnectAttr operation for both widths. This export calls it
        // with the application's own buffer, while the ANSI twin puts the conversion around the
        // same call.
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLGetConnectAttrW), OVRIN_EXPORT_ID(SQLGetConnectAttrW), FailureMapping::SHORT,
            ConnectionHandle,
            [&](Connection& in_connection)
            { return in_connection.SQLGetConnectAttr(Attribute, ValuePtr, BufferLength, StringLengthPtr); });
    }

    SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                        SQLINTEGER BufferLength, SQLINTEGER* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetConnectAttr));
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLGetConnectAttr), OVRIN_EXPORT_ID(SQLGetConnectAttr), FailureMapping::FULL,
            ConnectionHandle,
            [&](Connection& in_connection) -> SQLRETURN
            {
                // The type decides the road before the buffer is used: a value that is not a
                // string is written by the connection straight into the application's buffer,
                // because converting, say, an integer as text would corrupt it.
                if (ATTR_WSTRING != ClassifyConnectionAttribute(in_connection, Attribute))
                    return in_connection.SQLGetConnectAttr(Attribute, ValuePtr, BufferLength, StringLengthPtr);
                // SQL_NTS names no buffer length: a buffer of no bytes, which takes the length and 01004.
                return ConvertAnsiOutput(
                    in_connection.GetDiagManager(), ValuePtr, SQL_NTS == BufferLength ? 0 : BufferLength,
                    StringLengthPtr, 2147483647, AnsiUnit::BYTES,
                    [&](void* in_wide, std::int64_t in_wideLength, SQLINTEGER* out_wideLength)
                    {
                        // Lengths are SQLINTEGER here, so the limit above is 2147483647 instead of
                        // the 32767 of SQLGetInfo. Of the negative lengths only SQL_NTS is
                        // replaced, by 0; another one, such as -1, reaches the converter as it is.
                        return in_connection.SQLGetConnectAttr(Attribute, in_wide,
                                                               static_cast<SQLINTEGER>(in_wideLength), out_wideLength);
                    });
            });
    }

    SQLRETURN SQL_API SQLGetStmtAttrW(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                      SQLINTEGER BufferLength, SQLINTEGER* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetStmtAttrW));
        // Strings are returned in wide form straight into the caller's buffer. The attribute is
        // not classified in this export, so an unknown identifier is left to the statement's
        // operation to answer.
        return RunDirectExport<Statement>(
            OVRIN_EXPORT_NAME(SQLGetStmtAttrW), OVRIN_EXPORT_ID(SQLGetStmtAttrW), FailureMapping::SHORT,
            StatementHandle,
            [&](Statement& in_statement)
            { return in_statement.SQLGetStmtAttrW(Attribute, ValuePtr, BufferLength, StringLengthPtr); });
    }

    SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                     SQLINTEGER BufferLength, SQLINTEGER* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetStmtAttr));
        return RunDirectExport<Statement>(
            OVRIN_EXPORT_NAME(SQLGetStmtAttr), OVRIN_EXPORT_ID(SQLGetStmtAttr), FailureMapping::FULL, StatementHandle,
            [&](Statement& in_statement) -> SQLRETURN
            {
                // Classification comes first and throws for an unknown identifier, so such a call
                // ends with HY092 even if its buffer length is negative too.
                if (ATTR_WSTRING != ClassifyStatementAttribute(in_statement, Attribute))
                    return in_statement.SQLGetStmtAttrW(Attribute, ValuePtr, BufferLength, StringLengthPtr);
                if (BufferLength < 0)
                {
                    // Posted on the statement itself and returned as a plain SQL_ERROR, so the
                    // frame leaves this record in place. In contrast to SQLGetConnectAttr, SQL_NTS
                    // gets no special treatment and is refused like any other negative length.
                    PostInvalidLengthError(in_statement.GetDiagManager());
                    return SQL_ERROR;
                }
                return ConvertAnsiOutput(
                    in_statement.GetDiagManager(), ValuePtr, BufferLength, StringLengthPtr, 32767, AnsiUnit::BYTES,
                    [&](void* in_wide, std::int64_t in_wideLength, SQLINTEGER* out_wideLength) {
                        // The length type of this operation is SQLINTEGER, so a wide length within
                        // the limit of 32767 passes the cast without loss.
                        return in_statement.SQLGetStmtAttrW(Attribute, in_wide, static_cast<SQLINTEGER>(in_wideLength),
                                                            out_wideLength);
                    });
            });
    }

    SQLRETURN SQL_API SQLSetStmtAttrW(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                      SQLINTEGER StringLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetStmtAttrW));
        return RunDirectExport<Statement>(OVRIN_EXPORT_NAME(SQLSetStmtAttrW), OVRIN_EXPORT_ID(SQLSetStmtAttrW),
                                          FailureMapping::SHORT, StatementHandle,
                                          [&](Statement& in_statement)
                                          {
                                              // Must precede the set: when it throws, the
                                              // operation below is not reached, the attribute
                                              // keeps its value, and the frame posts HY010 or
                                              // HY011 and returns SQL_ERROR.
                                              RefuseWhileATaskIsPending(in_statement, Attribute);
                                              return in_statement.SQLSetStmtAttrW(Attribute, ValuePtr, StringLength);
                                          });
    }

    SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                     SQLINTEGER StringLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetStmtAttr));
        return RunDirectExport<Statement>(
            OVRIN_EXPORT_NAME(SQLSetStmtAttr), OVRIN_EXPORT_ID(SQLSetStmtAttr), FailureMapping::FULL, StatementHandle,
            [&](Statement& in_statement) -> SQLRETURN
            {
                // The type must be known before ValuePtr is touched. ODBC passes integer
                // attributes in the pointer argument itself, so a value such as 30 arrives as the
                // address 30 and must not be read as a string.
                if (ATTR_WSTRING != ClassifyStatementAttribute(in_statement, Attribute))
                    return in_statement.SQLSetStmtAttrW(Attribute, ValuePtr, StringLength);
                // A named local, so the converted text stays alive until the wide operation below
                // has returned.
                AnsiInputString value(static_cast<SQLCHAR*>(ValuePtr), StringLength, true);
                // The length comes from the converted string, not from StringLength, which
                // describes the ANSI input and may be SQL_NTS.
                return in_statement.SQLSetStmtAttrW(Attribute, value.Get(), static_cast<SQLINTEGER>(value.GetLength()));
            });
    }

} // extern "C"
#pragma GCC visibility pop
