// AnsiStrings: the conversions of the ANSI exports between the application's 8-bit strings and the wide strings
// the handle objects take.
#pragma once

#include "Support/AutoArrayPtr.h"

#include <sql.h>

#include <cstdint>
#include <limits>

namespace Ovrin
{
namespace ODBC
{
class DiagManager;

/// An 8-bit input argument converted into a terminated wide work buffer in the driver manager's encoding. A null
/// argument stays null with its length unchanged. A negative length other than SQL_NTS raises HY090
/// "InvalidStrOrBuffLen"; text that does not fit raises HY000 "InputStringToUnicodeConvErr". The buffer is zeroed
/// before it is freed (it may hold a password).
class AnsiInputString
{
public:
    /// in_lengthInBytes: the returned length counts bytes, else code units.
    AnsiInputString(const SQLCHAR* in_text, std::int64_t in_length, bool in_lengthInBytes);
    ~AnsiInputString();

    AnsiInputString(const AnsiInputString&) = delete;
    AnsiInputString& operator=(const AnsiInputString&) = delete;

    wchar_t* Get() const { return reinterpret_cast<wchar_t*>(m_buffer.Get()); }
    /// The converted length (never SQL_NTS), or the given length of a null argument.
    std::int64_t GetLength() const { return m_length; }

private:
    Support::AutoArrayPtr<unsigned char> m_buffer;
    std::int64_t m_length;
};

/// A wide output work buffer for an 8-bit output of in_bufferLength bytes: 4 bytes per byte of the application's
/// buffer, capped at in_cap bytes (a multiple of 4 is kept). Null when the application's buffer is null.
class AnsiOutputBuffer
{
public:
    AnsiOutputBuffer(const void* in_applicationBuffer, std::int64_t in_bufferLength, std::int64_t in_cap);
    ~AnsiOutputBuffer();

    AnsiOutputBuffer(const AnsiOutputBuffer&) = delete;
    AnsiOutputBuffer& operator=(const AnsiOutputBuffer&) = delete;

    wchar_t* Get() const { return reinterpret_cast<wchar_t*>(m_buffer.Get()); }
    /// Its size in bytes (the application's length when there is no buffer).
    std::int64_t GetByteLength() const { return m_byteLength; }

    /// Whether the terminated wide text it holds fills in_units code units of it (a character of two units that
    /// did not fit counts as filling them). False without a buffer.
    bool IsFilled(std::int64_t in_units) const;

private:
    Support::AutoArrayPtr<unsigned char> m_buffer;
    std::int64_t m_byteLength;
};

/// Copies the terminated wide text into the application's 8-bit buffer of in_bufferLength bytes in the process's
/// ANSI encoding: nothing is written unless the length is positive; then min(n, length - 1) bytes and a NUL, where
/// n is the ANSI byte length of the whole text. Returns n; out_truncated is n >= length. Lengths stay 64-bit, so a
/// large buffer length is never narrowed.
std::int64_t CopyWideAsAnsi(const wchar_t* in_wide, unsigned char* out_buffer, std::int64_t in_bufferLength,
                            bool& out_truncated);

/// The 01004 "StrRightTruncWarn" warning added to the diagnostics.
void PostTruncationWarning(DiagManager& io_diagnostics);
/// At collection of a posted wide task: copies the in_held units (bytes when in_lengthInBytes, else characters) its
/// own buffer holds into the collecting buffer of in_outLength, terminated. When that buffer is smaller than the one
/// the task was posted with (in_postedLength) and cut the text, adds 01004 and raises io_result to
/// SQL_SUCCESS_WITH_INFO (SQL_NEED_DATA stays).
void HandOverOwnedText(const Support::AutoArrayPtr<unsigned char>& in_owned, int in_held, void* out_buffer,
                       int in_outLength, int in_postedLength, bool in_lengthInBytes, DiagManager& io_diagnostics,
                       SQLRETURN& io_result);
/// The HY090 "InvalidStrOrBuffLen" error added to the diagnostics without clearing them.
void PostInvalidLengthError(DiagManager& io_diagnostics);

/// Whether a wide byte length is the largest value of its type: the wide operation holds a longer value's length
/// there. In a 2- or 4-byte encoding that odd count is no true length, and divided it would name one (16,383 for
/// 32,767): the narrow output keeps it as it is, the longest it can report.
template <typename LengthT> constexpr bool IsHeldLength(LengthT in_length)
{
    return std::numeric_limits<LengthT>::max() == in_length;
}

/// The 16-bit value of a length, or the number cast's range error.
SQLSMALLINT ToSmallLength(std::int64_t in_length);
/// The 16-bit value of a buffer length or of a length reported back, the largest 16-bit length for a larger one: a
/// wide buffer never needs more than a 16-bit length can give, and a longer value is reported as long as it can be.
SQLSMALLINT ClampToSmallLength(std::int64_t in_length);
/// The 16-bit value of the length of a terminated input text, or SQL_NTS when the length does not fit (a text given
/// with SQL_NTS may be longer than any 16-bit length says).
SQLSMALLINT ToSmallInputLength(std::int64_t in_length);
} // namespace ODBC
} // namespace Ovrin
