// Fuzz target: the charset routines. Input: a pair selector, a flags byte and a room byte, then the text. The vector
// paths (the processor's and the baseline ones) must match the character loop byte for byte without writing past
// their output, and a final conversion into the size bound must finish.
#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/siconv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Ovrin;

namespace
{
struct Outcome
{
    int result;
    size_t consumed;
    std::vector<unsigned char> output;
};

/// Runs the routine into a target of exactly in_room bytes (an overrun is caught by the address sanitizer) filled
/// with a pattern that must stay intact past the bytes written.
Outcome Run(SICONV_PROC in_proc, const uint8_t* in_text, size_t in_size, size_t in_room, int in_flags)
{
    std::vector<unsigned char> source(in_text, in_text + in_size);
    std::vector<unsigned char> target(in_room);
    for (size_t i = 0; i < in_room; ++i)
        target[i] = static_cast<unsigned char>(i * 37 + 11);
    BUF from;
    buf_map(&from, source.data(), source.size());
    from.put = source.size();
    BUF to;
    buf_map(&to, target.data(), target.size());
    Outcome outcome;
    outcome.result = in_proc(&from, &to, in_flags);
    outcome.consumed = from.get;
    if (to.put > in_room || from.get > in_size)
        std::abort();
    for (size_t i = to.put; i < in_room; ++i)
    {
        if (target[i] != static_cast<unsigned char>(i * 37 + 11))
            std::abort();
    }
    outcome.output.assign(target.begin(), target.begin() + static_cast<long>(to.put));
    return outcome;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const SICONV_TYPE source = static_cast<SICONV_TYPE>(data[0] % 7);
    const SICONV_TYPE target = static_cast<SICONV_TYPE>((data[0] / 7) % 7);
    const int flags = data[1] & 3;
    const SICONV_PROC fast = siconv_proc(source, target);
    if (!fast)
        return 0;
    const uint8_t* text = data + 3;
    const size_t length = size - 3;
    const long bound = siconv_size(source, target, length);
    if (bound < 0)
        std::abort();
    const size_t room = data[2] < 0xF0 ? data[2] : static_cast<size_t>(bound);

    const Outcome scalar = Run(Internal::siconv_proc_scalar(source, target), text, length, room, flags);
    for (const SICONV_PROC proc : {fast, Internal::siconv_proc_baseline(source, target)})
    {
        const Outcome vector = Run(proc, text, length, room, flags);
        if (vector.result != scalar.result || vector.consumed != scalar.consumed || vector.output != scalar.output)
            std::abort();
    }

    // With the bound as room a final conversion never reports a full target (a UTF-16LE source may stop on one
    // odd byte, a UTF-16BE source leaves it unread).
    const Outcome bounded = Run(fast, text, length, static_cast<size_t>(bound), flags | SICONV_FLAG_FINAL);
    if (SICONV_TARGET_FULL == bounded.result)
        std::abort();
    if (bounded.consumed + ((SICONV_UTF16LE == source || SICONV_UTF16BE == source) ? (length & 1) : 0) != length)
        std::abort();
    return 0;
}
