// The tools library's own character-set routines between seven encodings (UTF-8, UTF-16, UTF-32, latin1, cp1252).
#pragma once

#include <cstddef>

namespace Ovrin
{
struct BUF;

/// Numbered like the first seven EncodingType values; SICONV_OTHER stands for every encoding without a routine.
enum SICONV_TYPE : int
{
    SICONV_UTF8 = 0,
    SICONV_UTF16LE = 1,
    SICONV_UTF16BE = 2,
    SICONV_UTF32LE = 3,
    SICONV_UTF32BE = 4,
    SICONV_LATIN1 = 5,
    SICONV_CP1252 = 6,
    SICONV_OTHER = 7
};

/// Flags of a routine call.
constexpr int SICONV_FLAG_FINAL = 1;       // the source holds the end of the text: a cut character is ill-formed
constexpr int SICONV_FLAG_STRICT_UTF8 = 2; // UTF-8 sources: one U+FFFD per maximal ill-formed subpart

/// Results of a routine call.
constexpr int SICONV_DONE = 0;        // every source byte was consumed
constexpr int SICONV_INCOMPLETE = -2; // the source ends inside a character (get stays on its first byte)
constexpr int SICONV_TARGET_FULL = -3; // the next character does not fit (get stays on it, nothing of it written)

/// Moves as much text as fits from source[get, put) to target[put, size), advancing the source's get and the
/// target's put. Ill-formed input becomes U+FFFD; characters the target cannot hold become the byte 0x1A. Never
/// reports invalid input. A UTF-16LE source with one byte left gives SICONV_INCOMPLETE even in a final call; a
/// UTF-16BE source leaves an odd last byte unread and can still give SICONV_DONE.
typedef int (*SICONV_PROC)(BUF* io_source, BUF* io_target, int in_flags);

/// The routine of the pair, or null when it has none (any pair from UTF-32 or SICONV_OTHER, to the same encoding,
/// between the UTF-16 forms, cp1252 to UTF-32). A source above 7, or a target above 7 with a source other than 7,
/// ends the process.
SICONV_PROC siconv_proc(SICONV_TYPE in_source, SICONV_TYPE in_target);

/// An upper bound of the output bytes for in_inputBytes bytes of input, for every pair of codes 0 to 6 (also those
/// without a routine); -1 for a code above 6 or a bound that does not fit a signed 32-bit integer.
long siconv_size(SICONV_TYPE in_source, SICONV_TYPE in_target, size_t in_inputBytes);

/// The pair's routine with the final flag and, for UTF-8 sources, the strict decoder. Defined for the 22 pairs that
/// have a routine.
template <SICONV_TYPE Source, SICONV_TYPE Target>
int siconv_proc_icu69_final(BUF* io_source, BUF* io_target);

namespace Internal
{
/// The same routines without their vector steps (the reference the vector paths must agree with).
SICONV_PROC siconv_proc_scalar(SICONV_TYPE in_source, SICONV_TYPE in_target);

/// The same routines with only the vector steps every x86-64 processor runs (SSE2), which siconv_proc gives where
/// the processor lacks AVX2; lets a machine that has it test both.
SICONV_PROC siconv_proc_baseline(SICONV_TYPE in_source, SICONV_TYPE in_target);
} // namespace Internal
} // namespace Ovrin
