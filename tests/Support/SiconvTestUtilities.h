// Helpers of the charset tests: hex text of bytes, and running one routine over a byte string.
#pragma once

#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/siconv.h"

#include <cstdio>
#include <string>
#include <vector>

namespace OvrinTest
{
typedef std::vector<unsigned char> Bytes;

/// "E2 82 AC" to its bytes.
inline Bytes Hex(const std::string& in_text)
{
    Bytes bytes;
    unsigned int value = 0;
    int digits = 0;
    for (char c : in_text)
    {
        if (' ' == c)
            continue;
        value = value * 16 + static_cast<unsigned int>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        if (2 == ++digits)
        {
            bytes.push_back(static_cast<unsigned char>(value));
            value = 0;
            digits = 0;
        }
    }
    return bytes;
}

inline std::string ToHex(const unsigned char* in_bytes, size_t in_count)
{
    std::string text;
    char digits[4];
    for (size_t i = 0; i < in_count; ++i)
    {
        std::snprintf(digits, sizeof(digits), i ? " %02X" : "%02X", in_bytes[i]);
        text += digits;
    }
    return text;
}

inline std::string ToHex(const Bytes& in_bytes)
{
    return ToHex(in_bytes.data(), in_bytes.size());
}

/// The outcome of one routine call.
struct RoutineRun
{
    int result;
    size_t consumed;
    Bytes output;
};

/// Runs the routine over the input into a target of in_room bytes (exactly that much storage, so that an overrun
/// is caught under AddressSanitizer).
inline RoutineRun RunRoutine(Ovrin::SICONV_PROC in_proc, const Bytes& in_input, size_t in_room, int in_flags)
{
    Bytes input(in_input);
    std::vector<unsigned char> storage(in_room);
    Ovrin::BUF source;
    Ovrin::buf_map(&source, input.data(), input.size());
    source.put = input.size();
    Ovrin::BUF target;
    Ovrin::buf_map(&target, storage.data(), in_room);
    RoutineRun run;
    run.result = in_proc(&source, &target, in_flags);
    run.consumed = source.get;
    run.output.assign(storage.begin(), storage.begin() + static_cast<long>(target.put));
    return run;
}
} // namespace OvrinTest
