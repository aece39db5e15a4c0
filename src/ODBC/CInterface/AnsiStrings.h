// AnsiStrings: the conversions of the ANSI exports between the application's 8-bit strings and the wide strings
// the handle objects take.
#pragma once

#include "Support/AutoArrayPtr.h"

#include <sql.h>

#include <algorithm>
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
    /// in_lengthInBytes: the returned length counts bytes, else code units. in_wellFormed: text that is not well
    /// formed in the application's 8-bit encoding is not converted (IllFormedAt), else its bytes that are no
    /// character become substitution characters.
    AnsiInputString(const SQLCHAR* in_text, std::int64_t in_length, bool in_lengthInBytes, bool in_wellFormed = false);
    ~AnsiInputString();

    AnsiInputString(const AnsiInputString&) = delete;
    AnsiInputString& operator=(const AnsiInputString&) = delete;

    wchar_t* Get() const { return reinterpret_cast<wchar_t*>(m_buffer.Get()); }
    /// The converted length (never SQL_NTS), or the given length of a null argument; 0 for text not converted.
    std::int64_t GetLength() const { return m_length; }
    /// The offset in bytes of the first byte sequence that is no character, when the text had to be well formed and
    /// was not (it was then not converted: the buffer holds an empty text); else -1.
    std::int64_t IllFormedAt() const { return m_illFormedAt; }

private:
    Support::AutoArrayPtr<unsigned char> m_buffer;
    std::int64_t m_length;
    std::int64_t m_illFormedAt; // -1 when converted
};

/// Whether a wide byte length is the largest value of its type: the wide operation holds a longer value's length
/// there. In a 2- or 4-byte encoding that odd count is no true length, and divided it would name one (16,383 for
/// 32,767): the narrow output keeps it as it is, the longest it can report.
template <typename LengthT> constexpr bool IsHeldLength(LengthT in_length)
{
    return std::numeric_limits<LengthT>::max() == in_length;
}

/// The wide text of one 8-bit output, asked of a wide operation in scratch buffers of its own until one holds the
/// whole text or as much of it as the application needs, and copied from there into the application's buffer.
/// Scratch buffers take 4 bytes per code unit whatever the unit's size, one unit more than announced (so the text is
/// terminated whatever the operation wrote), and are zeroed before they are freed (a completed connection string
/// holds its password).
class WideTextOutput
{
public:
    /// For an application buffer of in_bufferLength bytes (none when in_buffer is null); in_wantLength: the
    /// application asks for the length of the whole text; at most in_capUnits code units are ever asked for;
    /// in_bytes: the lengths the operation takes and reports count bytes of the wide encoding, else code units;
    /// in_firstUnits: the code units of the first scratch (negative: as many as the application's buffer can take,
    /// within a first bound, and none without a buffer). A negative length with a buffer raises HY090.
    WideTextOutput(const void* in_buffer, std::int64_t in_bufferLength, bool in_wantLength, std::int64_t in_capUnits,
                   bool in_bytes, std::int64_t in_firstUnits = -1);
    ~WideTextOutput();

    WideTextOutput(const WideTextOutput&) = delete;
    WideTextOutput& operator=(const WideTextOutput&) = delete;

    /// Calls in_call(buffer, length, &reportedLength) into the scratch (null, with the application's length, when
    /// there is none yet). When the length it reports says the text did not fit and the application wants more of
    /// it (its whole length, or what fills its buffer), in_beforeAgain() runs and the call is made once more into a
    /// scratch of the text's length and its terminator (at most the cap). A call that returns neither SQL_SUCCESS nor
    /// SQL_SUCCESS_WITH_INFO ends it (with what it reported: SQL_NEED_DATA of a browse step carries its text).
    template <typename LengthT, typename Call, typename BeforeAgain>
    SQLRETURN Ask(Call&& in_call, BeforeAgain&& in_beforeAgain);

    /// Copies the text held, in the process's ANSI encoding, into the application's buffer of in_bufferLength bytes:
    /// nothing unless the length is positive, then min(n, length - 1) bytes and a NUL. Returns n, the ANSI byte length
    /// of the text held; out_truncated: a buffer was given and could not take all of it (a text longer than the
    /// operation could give was cut, and warned of, by the operation).
    std::int64_t CopyAsAnsi(unsigned char* out_buffer, std::int64_t in_bufferLength, bool& out_truncated) const;

    /// The length to report for the ANSI byte length of the text held: the largest LengthT for a text longer than the
    /// operation could give, else that length (at most the largest LengthT).
    template <typename LengthT> LengthT ReportedLength(std::int64_t in_ansiLength) const
    {
        return m_held
                   ? std::numeric_limits<LengthT>::max()
                   : static_cast<LengthT>(std::min<std::int64_t>(in_ansiLength, std::numeric_limits<LengthT>::max()));
    }

    /// Whether the last call reported a length.
    bool Reported() const { return m_reported; }

private:
    /// The code units the next call must have, from the length the last one reported (0: none more).
    std::int64_t WantedUnits(std::int64_t in_reported) const;
    void Allocate(std::int64_t in_units);

    Support::AutoArrayPtr<unsigned char> m_scratch;
    std::int64_t m_units;        // code units of the scratch (not counting the one for the terminator)
    std::int64_t m_bufferLength; // the application's
    std::int64_t m_filling;      // code units that fill the application's buffer (0 without one)
    std::int64_t m_capUnits;
    std::int64_t m_unit; // bytes per code unit of the driver manager's wide encoding
    bool m_wantLength;
    bool m_bytes;
    bool m_reported; // the last call reported a length
    bool m_held;     // it reported the largest length: the text is longer than the operation could give
};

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

/// The 16-bit value of a length, or the number cast's range error.
SQLSMALLINT ToSmallLength(std::int64_t in_length);
/// The 16-bit value of a buffer length or of a length reported back, the largest 16-bit length for a larger one: a
/// wide buffer never needs more than a 16-bit length can give, and a longer value is reported as long as it can be.
SQLSMALLINT ClampToSmallLength(std::int64_t in_length);
/// The 16-bit value of the length of a terminated input text, or SQL_NTS when the length does not fit (a text given
/// with SQL_NTS may be longer than any 16-bit length says).
SQLSMALLINT ToSmallInputLength(std::int64_t in_length);

template <typename LengthT, typename Call, typename BeforeAgain>
SQLRETURN WideTextOutput::Ask(Call&& in_call, BeforeAgain&& in_beforeAgain)
{
    for (int call = 0;; ++call)
    {
        LengthT reported = -1;
        void* scratch = m_scratch.Get();
        const std::int64_t length = !scratch ? m_bufferLength : m_bytes ? m_units * m_unit : m_units;
        const SQLRETURN result = in_call(scratch, length, &reported);
        m_reported = 0 <= reported;
        m_held = m_reported && IsHeldLength(reported);
        if (SQL_SUCCESS != result && SQL_SUCCESS_WITH_INFO != result)
            return result;
        const std::int64_t wanted = WantedUnits(reported);
        if (0 < call || wanted <= (scratch ? m_units : 0))
            return result;
        in_beforeAgain();
        Allocate(wanted);
    }
}
} // namespace ODBC
} // namespace Ovrin
