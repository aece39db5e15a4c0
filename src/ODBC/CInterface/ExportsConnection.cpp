// The connection exports: connecting, disconnecting, SQLSetConnectAttr and SQLEndTran.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "ODBC/CInterface/ConnectionStringTask.h"
#include "ODBC/CInterface/DoTask.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/CInterface/SQLConnectTask.h"
#include "ODBC/CInterface/SQLDisconnectTask.h"
#include "ODBC/CInterface/SQLEndTranTask.h"
#include "ODBC/CInterface/SQLSetConnectAttrTask.h"

using namespace Ovrin::ODBC;

// The exports are the library's interface (the version script keeps everything else local). C linkage makes a
// definition whose prototype differs from the ODBC headers' a compile error.
#pragma GCC visibility push(default)
extern "C"
{

    SQLRETURN SQL_API SQLConnect(SQLHDBC ConnectionHandle, SQLCHAR* ServerName, SQLSMALLINT NameLength1,
                                 SQLCHAR* UserName, SQLSMALLINT NameLength2, SQLCHAR* Authentication,
                                 SQLSMALLINT NameLength3)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLConnect));
        FPExceptionDisabler fpGuard;
        SQLConnectTask<false>::TaskParameters parameters{ServerName,  NameLength1,    UserName,
                                                         NameLength2, Authentication, NameLength3};
        return DoTask<SQLConnectTask<false>>(OVRIN_EXPORT_NAME(SQLConnect), ConnectionHandle, parameters);
    }

    SQLRETURN SQL_API SQLConnectW(SQLHDBC ConnectionHandle, SQLWCHAR* ServerName, SQLSMALLINT NameLength1,
                                  SQLWCHAR* UserName, SQLSMALLINT NameLength2, SQLWCHAR* Authentication,
                                  SQLSMALLINT NameLength3)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLConnectW));
        FPExceptionDisabler fpGuard;
        SQLConnectTask<true>::TaskParameters parameters{ServerName,  NameLength1,    UserName,
                                                        NameLength2, Authentication, NameLength3};
        return DoTask<SQLConnectTask<true>>(OVRIN_EXPORT_NAME(SQLConnectW), ConnectionHandle, parameters);
    }

    SQLRETURN SQL_API SQLDriverConnect(SQLHDBC ConnectionHandle, SQLHWND WindowHandle, SQLCHAR* InConnectionString,
                                       SQLSMALLINT StringLength1, SQLCHAR* OutConnectionString,
                                       SQLSMALLINT BufferLength, SQLSMALLINT* StringLength2Ptr,
                                       SQLUSMALLINT DriverCompletion)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLDriverConnect));
        FPExceptionDisabler fpGuard;
        SQLDriverConnectTask<false>::TaskParameters parameters{
            WindowHandle, InConnectionString, StringLength1,   OutConnectionString,
            BufferLength, StringLength2Ptr,   DriverCompletion};
        return DoTask<SQLDriverConnectTask<false>>(OVRIN_EXPORT_NAME(SQLDriverConnect), ConnectionHandle, parameters);
    }

    SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC ConnectionHandle, SQLHWND WindowHandle, SQLWCHAR* InConnectionString,
                                        SQLSMALLINT StringLength1, SQLWCHAR* OutConnectionString,
                                        SQLSMALLINT BufferLength, SQLSMALLINT* StringLength2Ptr,
                                        SQLUSMALLINT DriverCompletion)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLDriverConnectW));
        FPExceptionDisabler fpGuard;
        SQLDriverConnectTask<true>::TaskParameters parameters{WindowHandle,        InConnectionString, StringLength1,
                                                              OutConnectionString, BufferLength,       StringLength2Ptr,
                                                              DriverCompletion};
        return DoTask<SQLDriverConnectTask<true>>(OVRIN_EXPORT_NAME(SQLDriverConnectW), ConnectionHandle, parameters);
    }

    SQLRETURN SQL_API SQLBrowseConnect(SQLHDBC ConnectionHandle, SQLCHAR* InConnectionString, SQLSMALLINT StringLength1,
                                       SQLCHAR* OutConnectionString, SQLSMALLINT BufferLength,
                                       SQLSMALLINT* StringLength2Ptr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLBrowseConnect));
        FPExceptionDisabler fpGuard;
        SQLBrowseConnectTask<false>::TaskParameters parameters{
            nullptr, InConnectionString, StringLength1, OutConnectionString, BufferLength, StringLength2Ptr, 0};
        return DoTask<SQLBrowseConnectTask<false>>(OVRIN_EXPORT_NAME(SQLBrowseConnect), ConnectionHandle, parameters);
    }

    SQLRETURN SQL_API SQLBrowseConnectW(SQLHDBC ConnectionHandle, SQLWCHAR* InConnectionString,
                                        SQLSMALLINT StringLength1, SQLWCHAR* OutConnectionString,
                                        SQLSMALLINT BufferLength, SQLSMALLINT* StringLength2Ptr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLBrowseConnectW));
        FPExceptionDisabler fpGuard;
        SQLBrowseConnectTask<true>::TaskParameters parameters{
            nullptr, InConnectionString, StringLength1, OutConnectionString, BufferLength, StringLength2Ptr, 0};
        return DoTask<SQLBrowseConnectTask<true>>(OVRIN_EXPORT_NAME(SQLBrowseConnectW), ConnectionHandle, parameters);
    }

    SQLRETURN SQL_API SQLDisconnect(SQLHDBC ConnectionHandle)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLDisconnect));
        FPExceptionDisabler fpGuard;
        SQLDisconnectTask::TaskParameters parameters{};
        return DoTask<SQLDisconnectTask>(OVRIN_EXPORT_NAME(SQLDisconnect), ConnectionHandle, parameters);
    }

    SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                        SQLINTEGER StringLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetConnectAttr));
        FPExceptionDisabler fpGuard;
        SQLSetConnectAttrTask<false>::TaskParameters parameters{Attribute, ValuePtr, StringLength};
        return DoTask<SQLSetConnectAttrTask<false>>(OVRIN_EXPORT_NAME(SQLSetConnectAttr), ConnectionHandle, parameters);
    }

    SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                         SQLINTEGER StringLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetConnectAttrW));
        FPExceptionDisabler fpGuard;
        SQLSetConnectAttrTask<true>::TaskParameters parameters{Attribute, ValuePtr, StringLength};
        return DoTask<SQLSetConnectAttrTask<true>>(OVRIN_EXPORT_NAME(SQLSetConnectAttrW), ConnectionHandle, parameters);
    }

    SQLRETURN SQL_API SQLEndTran(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT CompletionType)
    {
        const char* function = OVRIN_EXPORT_NAME(SQLEndTran);
        OVRIN_EXPORT_GATE(function);
        if (SQL_HANDLE_DBC == HandleType)
        {
            FPExceptionDisabler fpGuard;
            SQLEndTranTask::TaskParameters parameters{CompletionType};
            return DoTask<SQLEndTranTask>(function, Handle, parameters);
        }
        if (SQL_HANDLE_ENV == HandleType)
            return RunDirectExport<Environment>(function, OVRIN_EXPORT_ID(SQLEndTran), FailureMapping::FULL, Handle,
                                                [&](Environment& in_environment)
                                                { return in_environment.SQLEndTran(CompletionType); });
        FPExceptionDisabler fpGuard;
        ProfileLogger profile(function);
        LogInvalidHandle("Invalid handle.", function);
        return SQL_INVALID_HANDLE;
    }

} // extern "C"
#pragma GCC visibility pop
