// A minimal ODBC driver for the detection tests: its first SQLAllocHandle of an environment runs driver-manager
// detection and writes what it found to the low-level trace; its connect functions decode the connection string
// with the detected SQLWCHAR encoding, trace it, and refuse the connection.
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <mutex>
#include <string>

#define DETECTION_EXPORT extern "C" __attribute__((visibility("default")))

using namespace Ovrin::Support;

namespace
{
/// What every handle points to.
struct Handle
{
    SQLSMALLINT type;
    bool refused; // the last connect failed: one diagnostic record
};

const char* const REFUSAL = "[Ovrin][Detection] test driver: connections are refused";

std::once_flag s_startUp;

/// The parts of the SDK start-up that concern detection: platform, settings, driver manager, encodings.
void StartUp()
{
    Platform::InitializePlatform(false, Platform::ODBC);
    OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin-detection-test.ini"),
                                           ovrin_wstring(L"OVRIN_DETECTION_TEST_INI"), ovrin_wstring(L"Driver"));
    const DMCharacteristics* description = DMCharacteristicsSingleton::GetInstance();
    ovrin_wstring::SetDriverManagerEncoding(OvrinSettingReader::GetDriverManagerEncoding());
    ovrin_wstring::InitializeAppCharEncoding();
    std::string libraries;
    for (const std::string& library : OvrinSettingReader::GetODBCInstLibs())
        libraries += (libraries.empty() ? "" : ",") + library;
    OVRIN_TRACE(1, "Detection result: name=%s version=%s sqlwchar=%s installer=%s",
                description->GetDriverManagerName().c_str(), description->GetDriverManagerVersion().c_str(),
                EncodingInfo::GetEncodingName(ovrin_wstring::s_driverManagerEncoding), libraries.c_str());
}

/// Whether the handle has the refusal as its one diagnostic record.
bool HasRefusal(SQLHANDLE in_handle, SQLSMALLINT in_record)
{
    const Handle* handle = static_cast<const Handle*>(in_handle);
    return handle && handle->refused && 1 == in_record;
}

/// Traces the connection string as the driver understood it and refuses the connection.
SQLRETURN Refuse(SQLHDBC in_connection, const char* in_function, const ovrin_wstring& in_connectionString)
{
    OVRIN_TRACE(1, "%s connection string: [%s]", in_function, in_connectionString.GetAsUTF8().c_str());
    if (in_connection)
        static_cast<Handle*>(in_connection)->refused = true;
    return SQL_ERROR;
}

ovrin_wstring FromApplication(const SQLCHAR* in_text, SQLSMALLINT in_length)
{
    if (!in_text)
        return ovrin_wstring();
    const int bytes =
        SQL_NTS == in_length ? static_cast<int>(std::strlen(reinterpret_cast<const char*>(in_text))) : in_length;
    return ovrin_wstring(in_text, bytes, ovrin_wstring::s_appCharEncoding);
}

/// ASCII text as SQLWCHAR code units of the detected width, cut to fit with its terminator; returns the length.
SQLSMALLINT ToDriverManager(const char* in_text, void* out_buffer, SQLSMALLINT in_bufferUnits)
{
    const size_t width = EncodingInfo::GetNumBytesInCodeUnit(ovrin_wstring::s_driverManagerEncoding);
    const size_t length = std::strlen(in_text);
    if (out_buffer && in_bufferUnits > 0)
    {
        const size_t copied = std::min<size_t>(length, static_cast<size_t>(in_bufferUnits - 1));
        unsigned char* out = static_cast<unsigned char*>(out_buffer);
        std::memset(out, 0, (copied + 1) * width);
        for (size_t i = 0; i < copied; ++i)
            out[i * width] = static_cast<unsigned char>(in_text[i]);
    }
    return static_cast<SQLSMALLINT>(length);
}

/// SQLWCHAR text in the encoding detected for the driver manager (2 or 4 bytes a code unit).
ovrin_wstring FromDriverManager(const void* in_text, SQLSMALLINT in_length)
{
    if (!in_text)
        return ovrin_wstring();
    const EncodingType encoding = ovrin_wstring::s_driverManagerEncoding;
    const size_t bytes = SQL_NTS == in_length ? EncodingInfo::GetNullTerminatedStringLength(in_text, encoding)
                                              : in_length * EncodingInfo::GetNumBytesInCodeUnit(encoding);
    return ovrin_wstring(in_text, static_cast<int>(bytes), encoding);
}
} // namespace

DETECTION_EXPORT SQLRETURN SQLAllocHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE* OutputHandle)
{
    if (!OutputHandle)
        return SQL_ERROR;
    if (SQL_HANDLE_ENV == HandleType)
    {
        try
        {
            std::call_once(s_startUp, &StartUp);
        }
        catch (...)
        {
            OVRIN_TRACE(1, "Detection failed: %s", ErrorException::GetCurrentExceptionMessage().GetAsUTF8().c_str());
            return SQL_ERROR;
        }
    }
    *OutputHandle = new Handle{HandleType, false};
    return SQL_SUCCESS;
}

DETECTION_EXPORT SQLRETURN SQLFreeHandle(SQLSMALLINT, SQLHANDLE Handle)
{
    delete static_cast<::Handle*>(Handle);
    return SQL_SUCCESS;
}

DETECTION_EXPORT SQLRETURN SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER)
{
    return SQL_SUCCESS;
}

DETECTION_EXPORT SQLRETURN SQLGetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER Value, SQLINTEGER, SQLINTEGER* Length)
{
    if (Value)
        *static_cast<SQLINTEGER*>(Value) = SQL_OV_ODBC3;
    if (Length)
        *Length = sizeof(SQLINTEGER);
    return SQL_SUCCESS;
}

DETECTION_EXPORT SQLRETURN SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER)
{
    return SQL_SUCCESS;
}

DETECTION_EXPORT SQLRETURN SQLGetInfo(SQLHDBC, SQLUSMALLINT InfoType, SQLPOINTER InfoValue, SQLSMALLINT BufferLength,
                                      SQLSMALLINT* StringLength)
{
    if (SQL_DRIVER_ODBC_VER != InfoType || !InfoValue || BufferLength < 6)
        return SQL_ERROR;
    std::memcpy(InfoValue, "03.80", 6);
    if (StringLength)
        *StringLength = 5;
    return SQL_SUCCESS;
}

DETECTION_EXPORT SQLRETURN SQLConnect(SQLHDBC ConnectionHandle, SQLCHAR* ServerName, SQLSMALLINT NameLength1, SQLCHAR*,
                                      SQLSMALLINT, SQLCHAR*, SQLSMALLINT)
{
    return Refuse(ConnectionHandle, "SQLConnect", FromApplication(ServerName, NameLength1));
}

DETECTION_EXPORT SQLRETURN SQLConnectW(SQLHDBC ConnectionHandle, SQLWCHAR* ServerName, SQLSMALLINT NameLength1,
                                       SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT)
{
    return Refuse(ConnectionHandle, "SQLConnectW", FromDriverManager(ServerName, NameLength1));
}

DETECTION_EXPORT SQLRETURN SQLDriverConnect(SQLHDBC ConnectionHandle, SQLHWND, SQLCHAR* InConnectionString,
                                            SQLSMALLINT StringLength1, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                            SQLUSMALLINT)
{
    return Refuse(ConnectionHandle, "SQLDriverConnect", FromApplication(InConnectionString, StringLength1));
}

DETECTION_EXPORT SQLRETURN SQLDriverConnectW(SQLHDBC ConnectionHandle, SQLHWND, SQLWCHAR* InConnectionString,
                                             SQLSMALLINT StringLength1, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                             SQLUSMALLINT)
{
    return Refuse(ConnectionHandle, "SQLDriverConnectW", FromDriverManager(InConnectionString, StringLength1));
}

DETECTION_EXPORT SQLRETURN SQLDisconnect(SQLHDBC)
{
    return SQL_SUCCESS;
}

DETECTION_EXPORT SQLRETURN SQLGetInfoW(SQLHDBC, SQLUSMALLINT InfoType, SQLPOINTER InfoValue, SQLSMALLINT BufferLength,
                                       SQLSMALLINT* StringLength)
{
    if (SQL_DRIVER_ODBC_VER != InfoType)
        return SQL_ERROR;
    const size_t width = EncodingInfo::GetNumBytesInCodeUnit(ovrin_wstring::s_driverManagerEncoding);
    const SQLSMALLINT length = ToDriverManager("03.80", InfoValue, static_cast<SQLSMALLINT>(BufferLength / width));
    if (StringLength)
        *StringLength = static_cast<SQLSMALLINT>(length * width);
    return SQL_SUCCESS;
}

DETECTION_EXPORT SQLRETURN SQLGetDiagRecW(SQLSMALLINT, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLWCHAR* Sqlstate,
                                          SQLINTEGER* NativeError, SQLWCHAR* MessageText, SQLSMALLINT BufferLength,
                                          SQLSMALLINT* TextLength)
{
    if (!HasRefusal(Handle, RecNumber))
        return SQL_NO_DATA;
    ToDriverManager("08001", Sqlstate, 6);
    if (NativeError)
        *NativeError = 0;
    const SQLSMALLINT length = ToDriverManager(REFUSAL, MessageText, BufferLength);
    if (TextLength)
        *TextLength = length;
    return SQL_SUCCESS;
}

DETECTION_EXPORT SQLRETURN SQLGetDiagRec(SQLSMALLINT, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLCHAR* Sqlstate,
                                         SQLINTEGER* NativeError, SQLCHAR* MessageText, SQLSMALLINT BufferLength,
                                         SQLSMALLINT* TextLength)
{
    if (!HasRefusal(Handle, RecNumber))
        return SQL_NO_DATA;
    if (Sqlstate)
        std::memcpy(Sqlstate, "08001", 6);
    if (NativeError)
        *NativeError = 0;
    const SQLSMALLINT length = static_cast<SQLSMALLINT>(std::strlen(REFUSAL));
    if (TextLength)
        *TextLength = length;
    if (MessageText && BufferLength > 0)
    {
        const size_t copied = std::min<size_t>(length, static_cast<size_t>(BufferLength - 1));
        std::memcpy(MessageText, REFUSAL, copied);
        MessageText[copied] = 0;
    }
    return SQL_SUCCESS;
}
