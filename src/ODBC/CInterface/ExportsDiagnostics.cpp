// The diagnostic exports: they read a handle's records and never clear or post any.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/CInterface/ExportFrame.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"

#include <algorithm>
#include <cstring>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace
{
/// The diagnostics of the handle, or null (a handle that is not registered, or another handle type).
DiagManager* FindDiagnostics(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
{
    switch (in_handleType)
    {
    case SQL_HANDLE_ENV:
        if (Environment* object = HandleLookup<Environment>::Find(in_handle))
            return &object->GetDiagManager();
        break;
    case SQL_HANDLE_DBC:
        if (Connection* object = HandleLookup<Connection>::Find(in_handle))
            return &object->GetDiagManager();
        break;
    case SQL_HANDLE_STMT:
        if (Statement* object = HandleLookup<Statement>::Find(in_handle))
            return &object->GetDiagManager();
        break;
    case SQL_HANDLE_DESC:
        if (Descriptor* object = HandleLookup<Descriptor>::Find(in_handle))
            return &object->GetDiagManager();
        break;
    default:
        break;
    }
    return nullptr;
}

bool IsStatementOnlyDiagField(SQLSMALLINT in_identifier)
{
    return SQL_DIAG_ROW_NUMBER == in_identifier || SQL_DIAG_COLUMN_NUMBER == in_identifier ||
           SQL_DIAG_DYNAMIC_FUNCTION == in_identifier || SQL_DIAG_DYNAMIC_FUNCTION_CODE == in_identifier;
}

bool IsStringDiagField(SQLSMALLINT in_identifier)
{
    switch (in_identifier)
    {
    case SQL_DIAG_SQLSTATE:
    case SQL_DIAG_MESSAGE_TEXT:
    case SQL_DIAG_DYNAMIC_FUNCTION:
    case SQL_DIAG_CLASS_ORIGIN:
    case SQL_DIAG_SUBCLASS_ORIGIN:
    case SQL_DIAG_CONNECTION_NAME:
    case SQL_DIAG_SERVER_NAME:
        return true;
    default:
        return false;
    }
}

SQLRETURN DoGetDiagFieldW(SQLSMALLINT in_handleType, SQLHANDLE in_handle, SQLSMALLINT in_recNumber,
                          SQLSMALLINT in_identifier, SQLPOINTER out_info, SQLSMALLINT in_bufferLength,
                          SQLSMALLINT* out_length, const char* in_function)
{
    DiagManager* diagnostics = FindDiagnostics(in_handleType, in_handle);
    if (!diagnostics)
    {
        OVRIN_TRACE(1, "%s called with an Invalid Handle.", in_function);
        return SQL_INVALID_HANDLE;
    }
    if (SQL_HANDLE_STMT != in_handleType && IsStatementOnlyDiagField(in_identifier))
        return SQL_ERROR;
    return diagnostics->SQLGetDiagFieldW(in_recNumber, in_identifier, out_info, in_bufferLength, out_length);
}

SQLRETURN DoGetDiagRecW(SQLSMALLINT in_handleType, SQLHANDLE in_handle, SQLSMALLINT in_recNumber, SQLWCHAR* out_state,
                        SQLINTEGER* out_native, SQLWCHAR* out_text, SQLSMALLINT in_bufferLength,
                        SQLSMALLINT* out_length, const char* in_function)
{
    DiagManager* diagnostics = FindDiagnostics(in_handleType, in_handle);
    if (!diagnostics)
    {
        OVRIN_TRACE(1, "%s called with an Invalid Handle.", in_function);
        return SQL_INVALID_HANDLE;
    }
    return diagnostics->SQLGetDiagRecW(in_recNumber, reinterpret_cast<wchar_t*>(out_state), out_native,
                                       reinterpret_cast<wchar_t*>(out_text), in_bufferLength, out_length);
}

/// The frame of the four exports: gate, guard, entry records, the end event without a handler; an exception is
/// logged and gives SQL_ERROR, nothing is posted.
template <typename Body> SQLRETURN RunDiagnosticExport(const char* in_function, Body&& in_body) noexcept
{
    if (!CInterfaceState::PassGate(in_function, __LINE__))
        return SQL_ERROR;
    FPExceptionDisabler fpGuard;
    ProfileLogger profile(in_function);
    try
    {
        return in_body();
    }
    catch (...)
    {
        Driver* driver = Driver::GetDriverIfSet();
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                            ErrorException::LogCurrentException(driver ? driver->GetDSILog() : nullptr, __FILE__, "",
                                                                CINTERFACE_CLASS, in_function, __LINE__));
    }
    return SQL_ERROR;
}

/// A cut ANSI diagnostic string is not posted (the records stay as they are): its warning goes to the driver's log,
/// in the log's locale.
void LogTruncationWarning(SQLSMALLINT in_handleType, SQLHANDLE in_handle, const char* in_function) noexcept
{
    try
    {
        Driver* driver = Driver::GetDriverIfSet();
        ILogger* log = driver ? driver->GetDSILog() : nullptr;
        DiagManager* diagnostics = FindDiagnostics(in_handleType, in_handle);
        if (!log || !diagnostics || !Impl::WillLogOrTr4ce(log, LOG_WARNING))
            return;
        ovrin_wstring text;
        const std::string& locale = log->GetLocale().empty() ? diagnostics->GetLocale() : log->GetLocale();
        diagnostics->GetMessageSource().LoadMessage(locale, Ovrin::Msg::ODBC::StrRightTruncWarn.Key(), ODBC_ERROR,
                                                    text);
        OVRIN_LOG_WARNING(log, "", CINTERFACE_CLASS, in_function, "%s", text.GetAsUTF8().c_str());
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
}

IODBCStringConverter& DiagConverter()
{
    return *Platform::GetInstance()->GetODBCStringConverter();
}
} // namespace

// The exports are the library's interface (the version script keeps everything else local). C linkage makes a
// definition whose prototype differs from the ODBC headers' a compile error.
#pragma GCC visibility push(default)
extern "C"
{

    SQLRETURN SQL_API SQLGetDiagFieldW(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber,
                                       SQLSMALLINT DiagIdentifier, SQLPOINTER DiagInfoPtr, SQLSMALLINT BufferLength,
                                       SQLSMALLINT* StringLengthPtr)
    {
        const char* function = OVRIN_EXPORT_NAME(SQLGetDiagFieldW);
        return RunDiagnosticExport(function,
                                   [&]
                                   {
                                       return DoGetDiagFieldW(HandleType, Handle, RecNumber, DiagIdentifier,
                                                              DiagInfoPtr, BufferLength, StringLengthPtr, function);
                                   });
    }

    SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber,
                                     SQLWCHAR* SQLState, SQLINTEGER* NativeErrorPtr, SQLWCHAR* MessageText,
                                     SQLSMALLINT BufferLength, SQLSMALLINT* TextLengthPtr)
    {
        const char* function = OVRIN_EXPORT_NAME(SQLGetDiagRecW);
        return RunDiagnosticExport(function,
                                   [&]() -> SQLRETURN
                                   {
                                       if (BufferLength < 0)
                                           return SQL_ERROR;
                                       return DoGetDiagRecW(HandleType, Handle, RecNumber, SQLState, NativeErrorPtr,
                                                            MessageText, BufferLength, TextLengthPtr, function);
                                   });
    }

    SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber,
                                      SQLSMALLINT DiagIdentifier, SQLPOINTER DiagInfoPtr, SQLSMALLINT BufferLength,
                                      SQLSMALLINT* StringLengthPtr)
    {
        const char* function = OVRIN_EXPORT_NAME(SQLGetDiagField);
        return RunDiagnosticExport(
            function,
            [&]() -> SQLRETURN
            {
                if (!IsStringDiagField(DiagIdentifier))
                    return DoGetDiagFieldW(HandleType, Handle, RecNumber, DiagIdentifier, DiagInfoPtr, BufferLength,
                                           StringLengthPtr, function);
                if (BufferLength < 0)
                    return SQL_ERROR;
                // A cut string is asked for again, whole: the records stay as they are between the two reads.
                const std::int64_t unit = CInterfaceUtilities::CodeUnitSize(ovrin_wstring::s_driverManagerEncoding);
                WideTextOutput output(DiagInfoPtr, BufferLength, nullptr != StringLengthPtr, 32767 / unit, true);
                SQLRETURN result = output.Ask<SQLSMALLINT>(
                    [&](void* in_wide, std::int64_t in_wideLength, SQLSMALLINT* out_wideLength)
                    {
                        return DoGetDiagFieldW(HandleType, Handle, RecNumber, DiagIdentifier, in_wide,
                                               static_cast<SQLSMALLINT>(in_wideLength), out_wideLength, function);
                    },
                    [] {});
                if ((SQL_SUCCESS != result && SQL_SUCCESS_WITH_INFO != result) || !output.Reported())
                    return result;
                bool truncated = false;
                const std::int64_t length =
                    output.CopyAsAnsi(static_cast<unsigned char*>(DiagInfoPtr), BufferLength, truncated);
                if (StringLengthPtr)
                    *StringLengthPtr = output.ReportedLength<SQLSMALLINT>(length);
                if (truncated)
                {
                    LogTruncationWarning(HandleType, Handle, function);
                    result = SQL_SUCCESS_WITH_INFO;
                }
                return result;
            });
    }

    SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLCHAR* SQLState,
                                    SQLINTEGER* NativeErrorPtr, SQLCHAR* MessageText, SQLSMALLINT BufferLength,
                                    SQLSMALLINT* TextLengthPtr)
    {
        const char* function = OVRIN_EXPORT_NAME(SQLGetDiagRec);
        return RunDiagnosticExport(
            function,
            [&]() -> SQLRETURN
            {
                if (BufferLength < 0)
                    return SQL_ERROR;
                AutoArrayPtr<unsigned char> wideState(SQLState ? 6 * 4 * 4 : 0);
                WideTextOutput output(MessageText, BufferLength, nullptr != TextLengthPtr, 32767, false);
                SQLRETURN result = output.Ask<SQLSMALLINT>(
                    [&](void* in_wide, std::int64_t in_wideLength, SQLSMALLINT* out_wideLength)
                    {
                        return DoGetDiagRecW(HandleType, Handle, RecNumber,
                                             reinterpret_cast<SQLWCHAR*>(wideState.Get()), NativeErrorPtr,
                                             static_cast<SQLWCHAR*>(in_wide), static_cast<SQLSMALLINT>(in_wideLength),
                                             out_wideLength, function);
                    },
                    [] {});
                if (SQL_SUCCESS != result && SQL_SUCCESS_WITH_INFO != result)
                    return result;
                if (SQLState)
                {
                    ovrin_wstring state;
                    DiagConverter().ConvertSQLWCHARCharsToWString(wideState.Get(), 5, false, state, false);
                    if (5 != state.GetLength())
                        return SQL_ERROR;
                    const std::string ansi = state.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
                    std::memcpy(SQLState, ansi.data(), std::min<std::size_t>(5, ansi.size()));
                    SQLState[5] = 0;
                }
                bool truncated = false;
                const std::int64_t length = output.CopyAsAnsi(MessageText, BufferLength, truncated);
                if (TextLengthPtr && output.Reported())
                    *TextLengthPtr = output.ReportedLength<SQLSMALLINT>(length);
                if (truncated)
                {
                    LogTruncationWarning(HandleType, Handle, function);
                    result = SQL_SUCCESS_WITH_INFO;
                }
                return result;
            });
    }

} // extern "C"
#pragma GCC visibility pop
