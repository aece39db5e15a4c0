// DiagManager's reads: SQLGetDiagRecW, SQLGetDiagFieldW, the header and record fields and their text truncation.
#include "ODBC/ODBCDiagnostics/DiagManager.h"

#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "ODBC/ODBCDiagnostics/StateUtilities.h"
#include "Support/ErrorException.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/MessageKey.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Answers the application's reads of a handle's diagnostics. SQLGetDiagRecW and SQLGetDiagFieldW
// are the entry points: each takes the manager's lock for the whole read and turns an exception
// into SQL_ERROR. A field request is tried as a header field first, and only then is a record
// looked up through FindRecord, which brings the records up to date and into order. Strings leave
// through GetStringField and numbers through WriteNumber; truncation is gathered in one flag per
// call, which becomes SQL_SUCCESS_WITH_INFO.
bool NeedsDiagMessageTruncWorkaround()
{
    // Without characteristics of the driver manager the answer is false, so messages get the plain
    // extraction.
    const DMCharacteristics* characteristics = DMCharacteristicsSingleton::GetInstance();
    return characteristics && characteristics->NeedsDiagMessageTruncWorkaround();
}

// T fixes how many bytes are written through the untyped pointer, so each caller must name the
// type ODBC sets for the field: SQLLEN where SQLINTEGER is due could write past the application's
// variable in a 64-bit build.
template <typename T> void WriteNumber(void* out_diagInfo, T in_value)
{
    if (out_diagInfo)
        *static_cast<T*>(out_diagInfo) = in_value;
}

// Counted in characters. It is both the size of the trial cut and the smallest buffer for which
// that cut is tried; a shorter buffer cuts the text by its own length.
constexpr std::int32_t MAX_MESSAGE_WORKAROUND_LENGTH = 512;
} // namespace

void DiagManager::GetStringField(const ovrin_wstring& in_text, SQLSMALLINT in_bufferLength, bool in_isLengthInBytes,
                                 wchar_t* out_buffer, bool& io_truncated, SQLSMALLINT* out_length)
{
    // The throw ends as SQL_ERROR in the entry point that asked for the string.
    if (in_bufferLength < 0)
        OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::NoBinaryDiagFields));
    bool truncated = false;
    // Only lengths in characters come here, so SQLGetDiagFieldW, which counts in bytes, never
    // takes this path. For example, a 700-character message read into a 1024-character buffer is
    // first extracted as if the buffer held 512.
    if (!in_isLengthInBytes && in_bufferLength >= MAX_MESSAGE_WORKAROUND_LENGTH)
    {
        // Some driver managers pass messages on through a buffer of 512 characters: the text is cut there, and that
        // is reported as complete.
        OvrinWStringHelper::ExtractWStringForODBCReturnValue(in_text, true, out_buffer,
                                                             static_cast<SQLSMALLINT>(MAX_MESSAGE_WORKAROUND_LENGTH),
                                                             out_length, nullptr, &truncated);
        if (truncated && NeedsDiagMessageTruncWorkaround())
        {
            // The length must match the cut text: 512 in the example, not 700.
            if (out_length)
                *out_length = MAX_MESSAGE_WORKAROUND_LENGTH;
            // Returning before io_truncated is touched is what makes the cut text count as
            // complete.
            return;
        }
    }
    // This uses the caller's real buffer length and overwrites whatever the trial extraction left
    // in the buffer and the length.
    OvrinWStringHelper::ExtractWStringForODBCReturnValue(in_text, !in_isLengthInBytes, out_buffer, in_bufferLength,
                                                         out_length, nullptr, &truncated);
    // An earlier field's truncation must survive, because SQLGetDiagRecW passes the same flag for
    // the state and the message.
    io_truncated = io_truncated || truncated;
}

const DiagRecord* DiagManager::FindRecord(SQLSMALLINT in_recNumber, SQLRETURN& out_missing)
{
    const std::int32_t count =
        std::min<std::int32_t>(static_cast<std::int32_t>(m_records.size()), MAX_REPORTED_RECORDS);
    // With 3 records, number 0 gives SQL_ERROR, 4 gives SQL_NO_DATA, and 3 reads index 2.
    if (in_recNumber <= 0 || in_recNumber > count)
    {
        out_missing = in_recNumber <= 0 ? SQL_ERROR : SQL_NO_DATA;
        return nullptr;
    }
    // The counting record's text is refreshed before any record is handed out, so a reader sees
    // the count so far.
    WriteDroppedNoticesRecord();
    SortRecords();
    return m_records[in_recNumber - 1].get();
}

SQLRETURN DiagManager::SQLGetDiagRecW(SQLSMALLINT in_recNumber, wchar_t* out_sqlState, SQLINTEGER* out_nativeError,
                                      wchar_t* out_messageText, SQLSMALLINT in_bufferLength,
                                      SQLSMALLINT* out_textLength)
{
    try
    {
        CriticalSectionLock lock(m_criticalSection);
        SQLRETURN missing = SQL_SUCCESS;
        const DiagRecord* found = FindRecord(in_recNumber, missing);
        if (!found)
            return missing;
        const DiagRecord& record = *found;
        bool truncated = false;
        if (out_nativeError)
            *out_nativeError = record.m_nativeErrorCode;
        // Six characters hold the five of an SQLSTATE and the terminator; ODBC has no output for
        // this length, hence the null pointer.
        if (out_sqlState)
            GetStringField(ovrin_wstring(record.m_sqlState.c_str()), 6, false, out_sqlState, truncated, nullptr);
        // A length pointer alone is enough, so an application can ask for the message length
        // without giving a buffer.
        if (out_messageText || out_textLength)
            GetStringField(*record.m_messageText, in_bufferLength, false, out_messageText, truncated, out_textLength);
        return truncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    }
    catch (...)
    {
        // No exception may cross the C interface of ODBC, and posting the failure here would
        // change the very records being read.
        OVRIN_ERROR_TRACE();
        return SQL_ERROR;
    }
}

bool DiagManager::GetHeaderField(SQLSMALLINT in_diagIdent, void* out_diagInfo, SQLSMALLINT in_bufferLength,
                                 SQLSMALLINT* out_stringLength, bool& io_truncated)
{
    switch (in_diagIdent)
    {
    case SQL_DIAG_NUMBER:
    {
        // The cap is the same as in FindRecord, so every number from 1 to the reported count finds
        // a record.
        const SQLINTEGER count = std::min<SQLINTEGER>(static_cast<SQLINTEGER>(m_records.size()), MAX_REPORTED_RECORDS);
        OVRIN_TRACE(3, "Reporting %ld records", static_cast<long>(count));
        WriteNumber<SQLINTEGER>(out_diagInfo, count);
        break;
    }
    case SQL_DIAG_ROW_COUNT:
        WriteNumber<SQLLEN>(out_diagInfo, m_rowCount);
        break;
    case SQL_DIAG_DYNAMIC_FUNCTION:
        GetStringField(m_dynamicFunction, in_bufferLength, true, static_cast<wchar_t*>(out_diagInfo), io_truncated,
                       out_stringLength);
        break;
    case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
        WriteNumber<SQLINTEGER>(out_diagInfo, m_dynamicFunctionCode);
        break;
    case SQL_DIAG_CURSOR_ROW_COUNT:
        WriteNumber<SQLLEN>(out_diagInfo, m_cursorRowCount);
        break;
    // False is no failure: it sends SQLGetDiagFieldW on to the record fields.
    default:
        return false;
    }
    return true;
}

SQLRETURN DiagManager::GetRecordField(const DiagRecord& in_record, SQLSMALLINT in_diagIdent, void* out_diagInfo,
                                      SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength, bool& io_truncated)
{
    wchar_t* const buffer = static_cast<wchar_t*>(out_diagInfo);
    switch (in_diagIdent)
    {
    case SQL_DIAG_SQLSTATE:
        GetStringField(ovrin_wstring(in_record.m_sqlState.c_str()), in_bufferLength, true, buffer, io_truncated,
                       out_stringLength);
        break;
    case SQL_DIAG_NATIVE:
        WriteNumber<SQLINTEGER>(out_diagInfo, in_record.m_nativeErrorCode);
        break;
    case SQL_DIAG_MESSAGE_TEXT:
        GetStringField(*in_record.m_messageText, in_bufferLength, true, buffer, io_truncated, out_stringLength);
        break;
    // The class origin is derived from the SQLSTATE text, the subclass origin below from the
    // DiagState.
    case SQL_DIAG_CLASS_ORIGIN:
        GetStringField(StateUtilities::GetClassOrigin(in_record.m_sqlState), in_bufferLength, true, buffer,
                       io_truncated, out_stringLength);
        break;
    case SQL_DIAG_SUBCLASS_ORIGIN:
        GetStringField(StateUtilities::GetSubclassOrigin(in_record.m_diagState), in_bufferLength, true, buffer,
                       io_truncated, out_stringLength);
        break;
    // The connection and server names belong to the manager, so they are the same for all its
    // records.
    case SQL_DIAG_CONNECTION_NAME:
        GetStringField(m_connectionName, in_bufferLength, true, buffer, io_truncated, out_stringLength);
        break;
    case SQL_DIAG_SERVER_NAME:
        GetStringField(m_serverName, in_bufferLength, true, buffer, io_truncated, out_stringLength);
        break;
    case SQL_DIAG_ROW_NUMBER:
        WriteNumber<SQLLEN>(out_diagInfo, in_record.m_rowNumber);
        break;
    case SQL_DIAG_COLUMN_NUMBER:
        WriteNumber<SQLINTEGER>(out_diagInfo, in_record.m_columnNumber);
        break;
    // An identifier gets here only after GetHeaderField has refused it as well.
    default:
        OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::InvalidDiagIdent,
                                   MakeMessageParams(Msg::ODBC::InvalidDiagIdent, std::to_string(in_diagIdent))));
    }
    return SQL_SUCCESS;
}

SQLRETURN DiagManager::SQLGetDiagFieldW(SQLSMALLINT in_recNumber, SQLSMALLINT in_diagIdent, void* out_diagInfo,
                                        SQLSMALLINT in_bufferLength, SQLSMALLINT* out_stringLength)
{
    try
    {
        CriticalSectionLock lock(m_criticalSection);
        bool truncated = false;
        SQLRETURN result = SQL_SUCCESS;
        if (!GetHeaderField(in_diagIdent, out_diagInfo, in_bufferLength, out_stringLength, truncated))
        {
            // On a miss, result already holds the code to return.
            const DiagRecord* record = FindRecord(in_recNumber, result);
            if (!record)
                return result;
            result = GetRecordField(*record, in_diagIdent, out_diagInfo, in_bufferLength, out_stringLength, truncated);
        }
        return truncated ? SQL_SUCCESS_WITH_INFO : result;
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
        return SQL_ERROR;
    }
}
} // namespace ODBC
} // namespace Ovrin
