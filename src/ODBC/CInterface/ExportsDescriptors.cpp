// The descriptor and binding exports: descriptor fields and records in both widths, copying a descriptor, and
// binding columns and parameters; all run directly on the descriptor or statement.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "ODBC/CInterface/AnsiOutputConversion.h"
#include "ODBC/CInterface/ExportFrame.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/LocalizableString.h"
#include "Support/ovrin_wstring.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace
{
/// The largest buffer a binding of SQL_SETPARAM_VALUE_MAX may announce.
constexpr std::uint64_t MAX_ASSUMED_BUFFER_LENGTH = 2147483647;

/// SQLBindParameter's buffer length: SQL_SETPARAM_VALUE_MAX (-1) covers the address space above the buffer, up to
/// 2147483647 bytes; anything below it is HY000 with the length named.
SQLLEN BindingBufferLength(Statement& in_statement, const void* in_buffer, SQLLEN in_bufferLength)
{
    if (SQL_SETPARAM_VALUE_MAX == in_bufferLength)
    {
        OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                            OVRIN_LOG_INFO(in_statement.GetLog(), "Ovrin::ODBC", "<NAMESPACE SCOPE>",
                                           "SQLBindParameter", "%s",
                                           "BufferLength was SQL_SETPARAM_VALUE_MAX, assuming it covers the entire "
                                           "remaining address space (up to INT32_MAX bytes)."));
        const std::uint64_t remaining = UINT64_MAX - reinterpret_cast<std::uintptr_t>(in_buffer);
        return static_cast<SQLLEN>(std::min(remaining, MAX_ASSUMED_BUFFER_LENGTH));
    }
    if (in_bufferLength < SQL_SETPARAM_VALUE_MAX)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "BufferLength was negative: %lld", static_cast<long long>(in_bufferLength));
        throw ErrorException(DIAG_GENERAL_ERROR,
                             MakeDiagnostic(Ovrin::Msg::ODBC::GenErr1, LocalizableString(ovrin_wstring(text))));
    }
    return in_bufferLength;
}
} // namespace

// The exports are the library's interface (the version script keeps everything else local). C linkage makes a
// definition whose prototype differs from the ODBC headers' a compile error.
#pragma GCC visibility push(default)
extern "C"
{

    SQLRETURN SQL_API SQLGetDescFieldW(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT FieldIdentifier,
                                       SQLPOINTER ValuePtr, SQLINTEGER BufferLength, SQLINTEGER* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetDescFieldW));
        return RunDirectExport<Descriptor>(OVRIN_EXPORT_NAME(SQLGetDescFieldW), OVRIN_EXPORT_ID(SQLGetDescFieldW),
                                           FailureMapping::SHORT, DescriptorHandle,
                                           [&](Descriptor& in_descriptor) {
                                               return in_descriptor.SQLGetDescFieldW(
                                                   RecNumber, FieldIdentifier, ValuePtr, BufferLength, StringLengthPtr);
                                           });
    }

    SQLRETURN SQL_API SQLGetDescField(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT FieldIdentifier,
                                      SQLPOINTER ValuePtr, SQLINTEGER BufferLength, SQLINTEGER* StringLengthPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetDescField));
        return RunDirectExport<Descriptor>(
            OVRIN_EXPORT_NAME(SQLGetDescField), OVRIN_EXPORT_ID(SQLGetDescField), FailureMapping::FULL,
            DescriptorHandle,
            [&](Descriptor& in_descriptor) -> SQLRETURN
            {
                if (!DescriptorHelper::IsStringField(FieldIdentifier))
                    return in_descriptor.SQLGetDescFieldW(RecNumber, FieldIdentifier, ValuePtr, BufferLength,
                                                          StringLengthPtr);
                if (BufferLength < 0)
                {
                    PostInvalidLengthError(in_descriptor.GetDiagManager());
                    return SQL_ERROR;
                }
                return ConvertAnsiOutput(
                    in_descriptor.GetDiagManager(), ValuePtr, BufferLength, StringLengthPtr, 32767, AnsiUnit::BYTES,
                    [&](void* in_wide, std::int64_t in_wideLength, SQLINTEGER* out_wideLength)
                    {
                        return in_descriptor.SQLGetDescFieldW(RecNumber, FieldIdentifier, in_wide,
                                                              static_cast<int>(in_wideLength), out_wideLength);
                    });
            });
    }

    SQLRETURN SQL_API SQLSetDescFieldW(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT FieldIdentifier,
                                       SQLPOINTER ValuePtr, SQLINTEGER BufferLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetDescFieldW));
        return RunDirectExport<Descriptor>(
            OVRIN_EXPORT_NAME(SQLSetDescFieldW), OVRIN_EXPORT_ID(SQLSetDescFieldW), FailureMapping::SHORT,
            DescriptorHandle,
            [&](Descriptor& in_descriptor)
            { return in_descriptor.SQLSetDescFieldW(RecNumber, FieldIdentifier, ValuePtr, BufferLength); });
    }

    SQLRETURN SQL_API SQLSetDescField(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT FieldIdentifier,
                                      SQLPOINTER ValuePtr, SQLINTEGER BufferLength)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetDescField));
        return RunDirectExport<Descriptor>(
            OVRIN_EXPORT_NAME(SQLSetDescField), OVRIN_EXPORT_ID(SQLSetDescField), FailureMapping::FULL,
            DescriptorHandle,
            [&](Descriptor& in_descriptor) -> SQLRETURN
            {
                if (!DescriptorHelper::IsStringField(FieldIdentifier))
                    return in_descriptor.SQLSetDescFieldW(RecNumber, FieldIdentifier, ValuePtr, BufferLength);
                AnsiInputString value(static_cast<SQLCHAR*>(ValuePtr), BufferLength, true);
                return in_descriptor.SQLSetDescFieldW(RecNumber, FieldIdentifier, value.Get(),
                                                      static_cast<int>(value.GetLength()));
            });
    }

    SQLRETURN SQL_API SQLGetDescRecW(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLWCHAR* Name,
                                     SQLSMALLINT BufferLength, SQLSMALLINT* StringLengthPtr, SQLSMALLINT* TypePtr,
                                     SQLSMALLINT* SubTypePtr, SQLLEN* LengthPtr, SQLSMALLINT* PrecisionPtr,
                                     SQLSMALLINT* ScalePtr, SQLSMALLINT* NullablePtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetDescRecW));
        return RunDirectExport<Descriptor>(
            OVRIN_EXPORT_NAME(SQLGetDescRecW), OVRIN_EXPORT_ID(SQLGetDescRecW), FailureMapping::SHORT, DescriptorHandle,
            [&]
            {
                for (SQLSMALLINT* output : {StringLengthPtr, TypePtr, SubTypePtr, PrecisionPtr, ScalePtr, NullablePtr})
                {
                    if (output)
                        *output = 0;
                }
                if (LengthPtr)
                    *LengthPtr = 0;
            },
            [&](Descriptor& in_descriptor)
            {
                return in_descriptor.SQLGetDescRecW(RecNumber, reinterpret_cast<wchar_t*>(Name), BufferLength,
                                                    StringLengthPtr, TypePtr, SubTypePtr, LengthPtr, PrecisionPtr,
                                                    ScalePtr, NullablePtr);
            });
    }

    SQLRETURN SQL_API SQLGetDescRec(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLCHAR* Name,
                                    SQLSMALLINT BufferLength, SQLSMALLINT* StringLengthPtr, SQLSMALLINT* TypePtr,
                                    SQLSMALLINT* SubTypePtr, SQLLEN* LengthPtr, SQLSMALLINT* PrecisionPtr,
                                    SQLSMALLINT* ScalePtr, SQLSMALLINT* NullablePtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLGetDescRec));
        return RunDirectExport<Descriptor>(
            OVRIN_EXPORT_NAME(SQLGetDescRec), OVRIN_EXPORT_ID(SQLGetDescRec), FailureMapping::FULL, DescriptorHandle,
            [&](Descriptor& in_descriptor) -> SQLRETURN
            {
                if (Name && BufferLength < 0)
                {
                    PostInvalidLengthError(in_descriptor.GetDiagManager());
                    return SQL_ERROR;
                }
                return ConvertAnsiOutput(
                    in_descriptor.GetDiagManager(), Name, BufferLength, StringLengthPtr, 32767, AnsiUnit::CHARACTERS,
                    [&](void* in_wide, std::int64_t in_wideLength, SQLSMALLINT* out_wideLength)
                    {
                        return in_descriptor.SQLGetDescRecW(RecNumber, static_cast<wchar_t*>(in_wide),
                                                            ClampToSmallLength(in_wideLength), out_wideLength, TypePtr,
                                                            SubTypePtr, LengthPtr, PrecisionPtr, ScalePtr, NullablePtr);
                    });
            });
    }

    SQLRETURN SQL_API SQLSetDescRec(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT Type,
                                    SQLSMALLINT SubType, SQLLEN Length, SQLSMALLINT Precision, SQLSMALLINT Scale,
                                    SQLPOINTER DataPtr, SQLLEN* StringLengthPtr, SQLLEN* IndicatorPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLSetDescRec));
        return RunDirectExport<Descriptor>(
            OVRIN_EXPORT_NAME(SQLSetDescRec), OVRIN_EXPORT_ID(SQLSetDescRec), FailureMapping::SHORT, DescriptorHandle,
            [&](Descriptor& in_descriptor)
            {
                return in_descriptor.SQLSetDescRec(RecNumber, Type, SubType, Length, Precision, Scale, DataPtr,
                                                   StringLengthPtr, IndicatorPtr);
            });
    }

    SQLRETURN SQL_API SQLCopyDesc(SQLHDESC SourceDescHandle, SQLHDESC TargetDescHandle)
    {
        const char* function = OVRIN_EXPORT_NAME(SQLCopyDesc);
        OVRIN_EXPORT_GATE(function);
        FPExceptionDisabler fpGuard;
        ProfileLogger profile(function);
        // Errors are the target's: the copy runs on it.
        return MapFailures<Descriptor>(FailureMapping::SHORT, TargetDescHandle, function,
                                       [&]() -> SQLRETURN
                                       {
                                           EventHandlerHelper events(OVRIN_EXPORT_ID(SQLCopyDesc));
                                           Descriptor* target = HandleLookup<Descriptor>::Find(TargetDescHandle);
                                           Descriptor* source =
                                               target ? HandleLookup<Descriptor>::Find(SourceDescHandle) : nullptr;
                                           if (!source)
                                           {
                                               LogInvalidHandle(HandleLookup<Descriptor>::INVALID_TEXT, function);
                                               return SQL_INVALID_HANDLE;
                                           }
                                           HandleLookup<Descriptor>::Start(events, *source);
                                           return target->SQLCopyDesc(source);
                                       });
    }

    SQLRETURN SQL_API SQLBindCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType,
                                 SQLPOINTER TargetValuePtr, SQLLEN BufferLength, SQLLEN* StrLen_or_IndPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLBindCol));
        return RunDirectExport<Statement>(OVRIN_EXPORT_NAME(SQLBindCol), OVRIN_EXPORT_ID(SQLBindCol),
                                          FailureMapping::SHORT, StatementHandle,
                                          [&](Statement& in_statement) {
                                              return in_statement.SQLBindCol(ColumnNumber, TargetType, TargetValuePtr,
                                                                             BufferLength, StrLen_or_IndPtr);
                                          });
    }

    SQLRETURN SQL_API SQLBindParameter(SQLHSTMT StatementHandle, SQLUSMALLINT ParameterNumber,
                                       SQLSMALLINT InputOutputType, SQLSMALLINT ValueType, SQLSMALLINT ParameterType,
                                       SQLULEN ColumnSize, SQLSMALLINT DecimalDigits, SQLPOINTER ParameterValuePtr,
                                       SQLLEN BufferLength, SQLLEN* StrLen_or_IndPtr)
    {
        OVRIN_EXPORT_GATE(OVRIN_EXPORT_NAME(SQLBindParameter));
        return RunDirectExport<Statement>(
            OVRIN_EXPORT_NAME(SQLBindParameter), OVRIN_EXPORT_ID(SQLBindParameter), FailureMapping::SHORT,
            StatementHandle,
            [&](Statement& in_statement)
            {
                const SQLLEN bufferLength = BindingBufferLength(in_statement, ParameterValuePtr, BufferLength);
                return in_statement.SQLBindParameter(ParameterNumber, InputOutputType, ValueType, ParameterType,
                                                     ColumnSize, DecimalDigits, ParameterValuePtr, bufferLength,
                                                     StrLen_or_IndPtr);
            });
    }

} // extern "C"
#pragma GCC visibility pop
