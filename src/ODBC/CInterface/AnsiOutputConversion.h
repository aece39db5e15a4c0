// AnsiOutputConversion: the output side of the direct ANSI exports: a wide operation writes its terminated text into
// a scratch buffer, which is copied back into the application's 8-bit buffer with its length and truncation.
#pragma once

#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>

#include <cstdint>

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

/// The wide operation in_call(buffer, length, lengthPtr) is asked through a WideTextOutput for the application's
/// buffer of in_bufferLength bytes: lengths in bytes of the wide encoding for BYTES, in code units for CHARACTERS,
/// never more than in_cap of them. When its first answer did not hold the whole text and the application wants it
/// (it asks for the length) or more of it would fit its buffer, the diagnostics are cleared and the operation asked
/// again for the whole text. A negative length with a buffer raises HY090. After success the text is copied
/// (nothing unless the length is positive, then at most length - 1 bytes and a NUL) and the reported length is the
/// ANSI byte length of the whole value, whatever the buffer (the largest LengthT for a value longer than the
/// operation can give); a cut text adds 01004 and gives SQL_SUCCESS_WITH_INFO. Lengths stay 64-bit up to the copy,
/// so no length is ever narrowed into a negative or a smaller one.
template <typename LengthT, typename Call>
SQLRETURN ConvertAnsiOutput(DiagManager& io_diagnostics, void* io_buffer, std::int64_t in_bufferLength,
                            LengthT* io_length, std::int64_t in_cap, AnsiUnit in_unit, Call&& in_call)
{
    const bool bytes = AnsiUnit::BYTES == in_unit;
    const std::int64_t unit = CInterfaceUtilities::CodeUnitSize(Support::ovrin_wstring::s_driverManagerEncoding);
    WideTextOutput output(io_buffer, in_bufferLength, nullptr != io_length, bytes ? in_cap / unit : in_cap, bytes);
    SQLRETURN result = output.Ask<LengthT>(in_call, [&] { io_diagnostics.Clear(); });
    if (SQL_SUCCESS != result && SQL_SUCCESS_WITH_INFO != result)
        return result;
    bool truncated = false;
    const std::int64_t length = output.CopyAsAnsi(static_cast<unsigned char*>(io_buffer), in_bufferLength, truncated);
    if (io_length && output.Reported())
        *io_length = output.ReportedLength<LengthT>(length);
    if (truncated)
    {
        PostTruncationWarning(io_diagnostics);
        result = SQL_SUCCESS_WITH_INFO;
    }
    return result;
}
} // namespace ODBC
} // namespace Ovrin
