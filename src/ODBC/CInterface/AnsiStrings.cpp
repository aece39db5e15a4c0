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
/// Code units an output is first asked into, whatever the application's buffer (256 KiB of scratch): a longer text
/// is asked for again in a scratch of its own length, so a buffer length near the 32-bit limit costs what the text
/// needs.
constexpr std::int64_t FIRST_SCRATCH_UNITS = 64 * 1024;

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

AnsiInputString::AnsiInputString(const SQLCHAR* in_text, std::int64_t in_length, bool in_lengthInBytes,
                                 bool in_wellFormed)
    : m_length(in_length), m_illFormedAt(-1)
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
        truncated, in_wellFormed ? &m_illFormedAt : nullptr);
    if (truncated)
        throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::InputStringToUnicodeConvErr.Key());
}

AnsiInputString::~AnsiInputString()
{
    ZeroBuffer(m_buffer);
}

WideTextOutput::WideTextOutput(const void* in_buffer, std::int64_t in_bufferLength, bool in_wantLength,
                               std::int64_t in_capUnits, bool in_bytes, std::int64_t in_firstUnits)
    : m_units(0), m_bufferLength(in_bufferLength), m_filling(0), m_capUnits(in_capUnits),
      m_unit(CInterfaceUtilities::CodeUnitSize(ovrin_wstring::s_driverManagerEncoding)), m_wantLength(in_wantLength),
      m_bytes(in_bytes), m_reported(false), m_held(false)
{
    if (in_buffer && in_bufferLength < 0)
        ThrowInvalidLength();
    // Every character takes at least one byte of the application's buffer and at most this many code units.
    if (in_buffer)
        m_filling = std::min(in_bufferLength * (4 / m_unit), in_capUnits);
    if (0 <= in_firstUnits)
        Allocate(std::min(in_firstUnits, in_capUnits));
    else if (in_buffer)
        Allocate(std::min(m_filling, FIRST_SCRATCH_UNITS));
}

WideTextOutput::~WideTextOutput()
{
    ZeroBuffer(m_scratch);
}

void WideTextOutput::Allocate(std::int64_t in_units)
{
    ZeroBuffer(m_scratch);
    m_units = in_units;
    m_scratch = AutoArrayPtr<unsigned char>(static_cast<std::uint64_t>(in_units) * 4 + 4);
}

std::int64_t WideTextOutput::WantedUnits(std::int64_t in_reported) const
{
    if (!m_reported)
        return 0;
    // A text longer than the operation can give: as much as fills the application's buffer.
    if (m_held)
        return m_filling;
    const std::int64_t whole = m_bytes ? in_reported / m_unit : in_reported;
    if (0 == whole)
        return 0;
    return std::min(m_wantLength ? whole + 1 : std::min(whole + 1, m_filling), m_capUnits);
}

std::int64_t WideTextOutput::CopyAsAnsi(unsigned char* out_buffer, std::int64_t in_bufferLength,
                                        bool& out_truncated) const
{
    std::string ansi;
    if (m_scratch.Get())
    {
        ovrin_wstring text;
        AnsiConverter().ConvertSQLWCHARCharsToWString(m_scratch.Get(), SQL_NTS, false, text, false);
        ansi = text.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
    }
    const std::int64_t length = static_cast<std::int64_t>(ansi.size());
    if (out_buffer && in_bufferLength > 0)
    {
        const std::int64_t copied = std::min(length, in_bufferLength - 1);
        std::memcpy(out_buffer, ansi.data(), static_cast<std::size_t>(copied));
        out_buffer[copied] = 0;
    }
    out_truncated = out_buffer && length >= in_bufferLength;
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
