// AnsiOutputConversion: the output side of the direct ANSI exports: a wide operation writes its terminated text into
// a scratch buffer, which is copied back into the application's 8-bit buffer with its length and truncation.
#pragma once

#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Ovrin
{
namespace ODBC
{
/// What the application's lengths count.
enum class AnsiUnit
{
    BYTES,     // attribute, information and descriptor field values
    CHARACTERS // names and SQL text
};

/// The most code units of the driver manager's wide encoding one character takes: 4 (UTF-8), 2 (UTF-16), 1 (UTF-32).
inline std::int64_t MaxCodeUnitsPerCharacter()
{
    return 4 / static_cast<std::int64_t>(
                   CInterfaceUtilities::CodeUnitSize(Support::ovrin_wstring::s_driverManagerEncoding));
}

/// Scratch bytes an output is first asked into, whatever the application's buffer: a larger buffer grows the
/// scratch only for a value that filled it, so a buffer length near the 32-bit limit costs what the value needs.
constexpr std::int64_t FIRST_SCRATCH_BYTES = 256 * 1024;

/// The wide operation in_call(buffer, length) receives a scratch buffer for the application's buffer of
/// in_bufferLength bytes (null when the application's is null, with the length unchanged): in BYTES, 4 bytes per
/// byte up to in_cap bytes; in CHARACTERS, as many code units as the characters can take up to in_cap code units,
/// each in 4 bytes. Neither is allocated beyond FIRST_SCRATCH_BYTES until a value fills that much: then the
/// diagnostics are cleared and the operation asked again into a scratch 16 times larger (still within those
/// bounds). A negative length with a buffer raises HY090. In BYTES the length the operation reports (bytes of the
/// wide encoding) becomes code units, whatever it returned. After success the text is copied: nothing unless the
/// length is positive, then at most length - 1 bytes and a NUL; the reported length becomes the larger of it and the
/// ANSI byte length (at most the largest LengthT); a cut text adds 01004 and gives SQL_SUCCESS_WITH_INFO. Lengths
/// stay 64-bit up to the copy, so no length is ever narrowed into a negative or a smaller one.
template <typename LengthT, typename Call>
SQLRETURN ConvertAnsiOutput(DiagManager& io_diagnostics, void* io_buffer, std::int64_t in_bufferLength,
                            LengthT* io_length, std::int64_t in_cap, AnsiUnit in_unit, Call&& in_call)
{
    const bool bytes = AnsiUnit::BYTES == in_unit;
    const std::int64_t unit = CInterfaceUtilities::CodeUnitSize(Support::ovrin_wstring::s_driverManagerEncoding);
    // The scratch the application's buffer can need: bytes in BYTES, code units in CHARACTERS.
    const std::int64_t needed = std::min(in_bufferLength * (bytes ? 4 : MaxCodeUnitsPerCharacter()), in_cap);
    std::int64_t scratch = std::min(needed, bytes ? FIRST_SCRATCH_BYTES : FIRST_SCRATCH_BYTES / 4);
    for (;;)
    {
        AnsiOutputBuffer wide(io_buffer, bytes ? in_bufferLength : scratch, bytes ? scratch : scratch * 4);
        const std::int64_t wideLength = !io_buffer ? in_bufferLength : bytes ? wide.GetByteLength() : scratch;
        SQLRETURN result = in_call(io_buffer ? static_cast<void*>(wide.Get()) : nullptr, wideLength);
        const bool delivered = io_buffer && (SQL_SUCCESS == result || SQL_SUCCESS_WITH_INFO == result);
        if (delivered && scratch < needed && 0 < in_bufferLength &&
            wide.IsFilled(bytes ? wideLength / unit : wideLength))
        {
            io_diagnostics.Clear();
            scratch = std::min(needed, scratch * 16);
            continue;
        }
        if (bytes && io_length && !IsHeldLength(*io_length))
            *io_length = static_cast<LengthT>(*io_length / static_cast<LengthT>(unit));
        if (delivered)
        {
            bool truncated = false;
            const std::int64_t length =
                CopyWideAsAnsi(0 < in_bufferLength ? wide.Get() : nullptr, static_cast<unsigned char*>(io_buffer),
                               in_bufferLength, truncated);
            if (io_length && *io_length < length)
                *io_length = static_cast<LengthT>(std::min<std::int64_t>(length, std::numeric_limits<LengthT>::max()));
            if (truncated)
            {
                PostTruncationWarning(io_diagnostics);
                result = SQL_SUCCESS_WITH_INFO;
            }
        }
        return result;
    }
}
} // namespace ODBC
} // namespace Ovrin
