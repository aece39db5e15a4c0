// The ANSI exports' string conversions.
#include "ODBC/CInterface/AnsiStrings.h"

#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_wstring.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
IODBCStringConverter& AnsiConverter()
{
    return *Platform::GetInstance()->GetODBCStringConverter();
}

[[noreturn]] void ThrowInvalidLength()
{
    throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, Msg::Support::InvalidStrOrBuffLen.Key());
}

void ZeroBuffer(AutoArrayPtr<unsigned char>& io_buffer) noexcept
{
    if (io_buffer.Get())
    {
        volatile unsigned char* bytes = io_buffer.Get();
        for (std::uint64_t i = 0; i < io_buffer.GetLength(); ++i)
            bytes[i] = 0;
    }
}
} // namespace

AnsiInputString::AnsiInputString(const SQLCHAR* in_text, std::int64_t in_length, bool in_lengthInBytes)
    : m_length(in_length)
{
    if (!in_text)
        return;
    if (in_length < 0 && SQL_NTS != in_length)
        ThrowInvalidLength();
    const int length = OVRIN_NUMBER_CAST_THROW(int, in_length);
    const std::int64_t capacity =
        AnsiConverter().GetSQLCHARToSQLWCHARMaxBufferLength(in_text, length, in_lengthInBytes, true);
    // 4 bytes per code unit whatever the unit's size; a byte capacity is kept a multiple of 4.
    const std::int64_t bytes = in_lengthInBytes ? capacity - capacity % 4 : capacity * 4;
    m_buffer = AutoArrayPtr<unsigned char>(static_cast<std::uint64_t>(bytes) + 4);
    bool truncated = false;
    m_length = CInterfaceUtilities::ConvertSQLCHARBufferToSQLWCHARBuffer(
        in_text, length, Get(), OVRIN_NUMBER_CAST_THROW(int, in_lengthInBytes ? bytes : capacity), in_lengthInBytes,
        truncated);
    if (truncated)
        throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::InputStringToUnicodeConvErr.Key());
}

AnsiInputString::~AnsiInputString()
{
    ZeroBuffer(m_buffer);
}

AnsiOutputBuffer::AnsiOutputBuffer(const void* in_applicationBuffer, std::int64_t in_bufferLength, std::int64_t in_cap)
    : m_byteLength(in_bufferLength)
{
    if (!in_applicationBuffer)
        return;
    if (in_bufferLength < 0)
        ThrowInvalidLength();
    std::int64_t bytes = std::min<std::int64_t>(in_bufferLength * 4, in_cap);
    bytes -= bytes % 4;
    m_byteLength = bytes;
    // One more code unit than announced, so the text is terminated whatever the handle object wrote.
    m_buffer = AutoArrayPtr<unsigned char>(static_cast<std::uint64_t>(bytes) + 4);
}

AnsiOutputBuffer::~AnsiOutputBuffer()
{
    ZeroBuffer(m_buffer);
}

bool AnsiOutputBuffer::IsFilled(std::int64_t in_units) const
{
    if (!m_buffer.Get())
        return false;
    const std::uint64_t unit = CInterfaceUtilities::CodeUnitSize(ovrin_wstring::s_driverManagerEncoding);
    const std::uint64_t held = Platform::GetInstance()->GetWStringConverter()->GetNulTerminatedStringLength(
                                   m_buffer.Get(), ovrin_wstring::s_driverManagerEncoding) /
                               unit;
    return static_cast<std::int64_t>(held) + 2 >= in_units;
}

std::int64_t CopyWideAsAnsi(const wchar_t* in_wide, unsigned char* out_buffer, std::int64_t in_bufferLength,
                            bool& out_truncated)
{
    std::string ansi;
    if (in_wide && in_bufferLength > 0)
    {
        ovrin_wstring text;
        AnsiConverter().ConvertSQLWCHARCharsToWString(reinterpret_cast<const unsigned char*>(in_wide), SQL_NTS, false,
                                                      text, false);
        ansi = text.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
    }
    const std::int64_t length = static_cast<std::int64_t>(ansi.size());
    if (out_buffer && in_bufferLength > 0)
    {
        const std::int64_t copied = std::min(length, in_bufferLength - 1);
        std::memcpy(out_buffer, ansi.data(), static_cast<std::size_t>(copied));
        out_buffer[copied] = 0;
    }
    out_truncated = length >= in_bufferLength;
    return length;
}

void PostTruncationWarning(DiagManager& io_diagnostics)
{
    io_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_ERROR, Msg::ODBC::StrRightTruncWarn.Key(), -1, -1);
}

void HandOverOwnedText(const Support::AutoArrayPtr<unsigned char>& in_owned, int in_held, void* out_buffer,
                       int in_outLength, int in_postedLength, bool in_lengthInBytes, DiagManager& io_diagnostics,
                       SQLRETURN& io_result)
{
    bool truncated = false;
    CInterfaceUtilities::CopySQLWCHARBufferToDriverManager(in_owned, in_held, static_cast<wchar_t*>(out_buffer),
                                                           in_outLength, in_lengthInBytes, truncated, true);
    if (truncated && in_outLength < in_postedLength)
    {
        PostTruncationWarning(io_diagnostics);
        if (SQL_NEED_DATA != io_result)
            io_result = SQL_SUCCESS_WITH_INFO;
    }
}

void PostInvalidLengthError(DiagManager& io_diagnostics)
{
    io_diagnostics.PostError(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, Msg::Support::InvalidStrOrBuffLen.Key(), -1,
                             -1);
}

SQLSMALLINT ToSmallLength(std::int64_t in_length)
{
    return OVRIN_NUMBER_CAST_THROW(SQLSMALLINT, in_length);
}

SQLSMALLINT ClampToSmallLength(std::int64_t in_length)
{
    return static_cast<SQLSMALLINT>(std::clamp<std::int64_t>(in_length, std::numeric_limits<SQLSMALLINT>::min(),
                                                             std::numeric_limits<SQLSMALLINT>::max()));
}

SQLSMALLINT ToSmallInputLength(std::int64_t in_length)
{
    return in_length > std::numeric_limits<SQLSMALLINT>::max() ? SQLSMALLINT{SQL_NTS} : ToSmallLength(in_length);
}
} // namespace ODBC
} // namespace Ovrin
