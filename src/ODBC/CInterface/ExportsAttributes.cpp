// The attribute and information exports that run directly on the handle object.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "ODBC/CInterface/AnsiOutputConversion.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/CInterface/ExportFrame.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/CInterface/SQLSetConnectAttrTask.h"
#include "Support/AttributeData.h"

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

// The exports are the library's interface (the version script keeps everything else local). C linkage makes a
// definition whose prototype differs from the ODBC headers' a compile error.
#pragma GCC visibility push(default)
extern "C"
{

    SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                    SQLINTEGER BufferLength, SQLINTEGER* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetEnvAttr));
        return RunDirectExport<Environment>(
            OVRIN_EXPORT_NAME(SQLGetEnvAttr), OVRIN_EXPORT_ID(SQLGetEnvAttr), FailureMapping::SHORT, EnvironmentHandle,
            [&](Environment& in_environment)
            { return in_environment.SQLGetEnvAttr(Attribute, ValuePtr, BufferLength, StringLengthPtr); });
    }

    SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                    SQLINTEGER StringLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetEnvAttr));
        return RunDirectExport<Environment>(OVRIN_EXPORT_NAME(SQLSetEnvAttr), OVRIN_EXPORT_ID(SQLSetEnvAttr),
                                            FailureMapping::SHORT, EnvironmentHandle,
                                            [&](Environment& in_environment) {
                                                return in_environment.SQLSetEnvAttr(Attribute, ValuePtr, StringLength);
                                            });
    }

    SQLRETURN SQL_API SQLGetFunctions(SQLHDBC ConnectionHandle, SQLUSMALLINT FunctionId, SQLUSMALLINT* SupportedPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetFunctions));
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLGetFunctions), OVRIN_EXPORT_ID(SQLGetFunctions), FailureMapping::SHORT,
            ConnectionHandle,
            [&]
            {
                if (SupportedPtr)
                    *SupportedPtr = 0;
            },
            [&](Connection& in_connection) { return in_connection.SQLGetFunctions(FunctionId, SupportedPtr); });
    }

    SQLRETURN SQL_API SQLGetInfoW(SQLHDBC ConnectionHandle, SQLUSMALLINT InfoType, SQLPOINTER InfoValuePtr,
                                  SQLSMALLINT BufferLength, SQLSMALLINT* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetInfoW));
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLGetInfoW), OVRIN_EXPORT_ID(SQLGetInfoW), FailureMapping::SHORT, ConnectionHandle,
            [&]
            {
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
        return RunDirectExport<Connection>(
            OVRIN_EXPORT_NAME(SQLGetInfo), OVRIN_EXPORT_ID(SQLGetInfo), FailureMapping::FULL, ConnectionHandle,
            [&](Connection& in_connection) -> SQLRETURN
            {
                if (ATTR_WSTRING != CInterfaceUtilities::GetInfoSqlType(InfoType))
                    return in_connection.SQLGetInfoW(InfoType, InfoValuePtr, BufferLength, StringLengthPtr);
                if (BufferLength < 0)
                {
                    PostInvalidLengthError(in_connection.GetDiagManager());
                    return SQL_ERROR;
                }
                return ConvertAnsiOutput(
                    in_connection.GetDiagManager(), InfoValuePtr, BufferLength, StringLengthPtr, 32767, AnsiUnit::BYTES,
                    [&](void* in_wide, std::int64_t in_wideLength) {
                        return in_connection.SQLGetInfoW(InfoType, in_wide, static_cast<SQLSMALLINT>(in_wideLength),
                                                         StringLengthPtr);
                    });
            });
    }

    SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER ValuePtr,
                                         SQLINTEGER BufferLength, SQLINTEGER* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetConnectAttrW));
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
                if (ATTR_WSTRING != ClassifyConnectionAttribute(in_connection, Attribute))
                    return in_connection.SQLGetConnectAttr(Attribute, ValuePtr, BufferLength, StringLengthPtr);
                return ConvertAnsiOutput(in_connection.GetDiagManager(), ValuePtr, BufferLength, StringLengthPtr,
                                         2147483647, AnsiUnit::BYTES,
                                         [&](void* in_wide, std::int64_t in_wideLength)
                                         {
                                             return in_connection.SQLGetConnectAttr(
                                                 Attribute, in_wide, static_cast<SQLINTEGER>(in_wideLength),
                                                 StringLengthPtr);
                                         });
            });
    }

} // extern "C"
#pragma GCC visibility pop
