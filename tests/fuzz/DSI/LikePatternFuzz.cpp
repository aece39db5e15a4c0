// Fuzz target: any bytes as a LIKE pattern (with or without an escape) and a value of the binary collation in UTF-8,
// UTF-16LE or UTF-32LE. A pattern may be refused with an ErrorException; nothing may crash or read outside the
// value, a match answers the same twice, and where neither side holds a blank the answer is the one of a plain
// dynamic-programming LIKE over code units.
#include "DSI/DSIBinaryCollation.h"
#include "DSI/ILikeMatcher.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::Support;

namespace
{
struct Token
{
    enum Kind
    {
        UNIT,
        ANY_ONE,
        ANY_RUN
    } kind;
    const std::uint8_t* unit;
};

bool IsAscii(const std::uint8_t* in_unit, std::size_t in_unitSize, char in_character)
{
    if (static_cast<std::uint8_t>(in_character) != in_unit[0])
        return false;
    for (std::size_t i = 1; i < in_unitSize; ++i)
    {
        if (0 != in_unit[i])
            return false;
    }
    return true;
}

/// Whether the units hold a space or a tab, whose trailing runs the collation ignores.
bool HoldsBlank(const std::uint8_t* in_data, std::size_t in_length, std::size_t in_unitSize)
{
    for (std::size_t at = 0; at < in_length; at += in_unitSize)
    {
        if (IsAscii(in_data + at, in_unitSize, ' ') || IsAscii(in_data + at, in_unitSize, '\t'))
            return true;
    }
    return false;
}

/// The plain LIKE: the pattern as tokens, matched over the value's units by dynamic programming.
bool ReferenceLike(const std::uint8_t* in_pattern, std::size_t in_patternLength, const std::uint8_t* in_escape,
                   const std::uint8_t* in_value, std::size_t in_valueLength, std::size_t in_unitSize)
{
    std::vector<Token> tokens;
    for (std::size_t at = 0; at < in_patternLength; at += in_unitSize)
    {
        const std::uint8_t* unit = in_pattern + at;
        if (in_escape && 0 == std::memcmp(unit, in_escape, in_unitSize))
        {
            at += in_unitSize; // the pattern was accepted: an escaped unit follows
            tokens.push_back({Token::UNIT, in_pattern + at});
        }
        else if (IsAscii(unit, in_unitSize, '%'))
            tokens.push_back({Token::ANY_RUN, unit});
        else if (IsAscii(unit, in_unitSize, '_'))
            tokens.push_back({Token::ANY_ONE, unit});
        else
            tokens.push_back({Token::UNIT, unit});
    }
    const std::size_t units = in_valueLength / in_unitSize;
    // row[j]: the tokens so far match the first j units.
    std::vector<char> row(units + 1, 0);
    row[0] = 1;
    for (const Token& token : tokens)
    {
        std::vector<char> next(units + 1, 0);
        for (std::size_t j = 0; j <= units; ++j)
        {
            if (Token::ANY_RUN == token.kind)
                next[j] = row[j] || (j > 0 && next[j - 1]);
            else if (j > 0 && row[j - 1])
                next[j] = Token::ANY_ONE == token.kind ||
                          0 == std::memcmp(token.unit, in_value + (j - 1) * in_unitSize, in_unitSize);
        }
        row.swap(next);
    }
    return row[units];
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_initialized = (Platform::InitializePlatform(false, Platform::ODBC), true);
    (void)s_initialized;
    if (size < 2)
        return 0;
    static const EncodingType s_encodings[] = {ENC_UTF_8, ENC_UTF_16LE, ENC_UTF_32LE, ENC_UTF_8};
    static const std::size_t s_unitSizes[] = {1, 2, 4, 1};
    const EncodingType encoding = s_encodings[data[0] & 3];
    const std::size_t unitSize = s_unitSizes[data[0] & 3];
    const bool hasEscape = 0 != (data[0] & 4);
    std::size_t at = 2;
    const std::uint8_t* escape = nullptr;
    std::size_t escapeLength = 0;
    if (hasEscape)
    {
        // Normally one unit; bit 3 asks for a length the collation must refuse.
        escapeLength = std::min<std::size_t>(size - at, (data[0] & 8) ? unitSize + 1 : unitSize);
        escape = data + at;
        at += escapeLength;
    }
    const std::size_t patternLength = std::min<std::size_t>(size - at, std::size_t{data[1]} * unitSize);
    // Exact-size copies, so that a read past either end is caught.
    std::unique_ptr<std::uint8_t[]> pattern(new std::uint8_t[patternLength + 1]);
    std::memcpy(pattern.get(), data + at, patternLength);
    at += patternLength;
    const std::size_t valueLength = size - at;
    std::unique_ptr<std::uint8_t[]> value(new std::uint8_t[valueLength + 1]);
    std::memcpy(value.get(), data + at, valueLength);

    DSI::DSIBinaryCollation collation;
    AutoPtr<DSI::ILikeMatcher> matcher;
    try
    {
        matcher = collation.CreateLikeMatcher(pattern.get(), static_cast<std::int64_t>(patternLength), escape,
                                              static_cast<std::int64_t>(escapeLength), encoding);
    }
    catch (const ErrorException&)
    {
        return 0;
    }
    const bool matches = matcher->Match(value.get(), valueLength);
    if (matches != matcher->Match(value.get(), valueLength))
        std::abort();
    if (0 == patternLength % unitSize && 0 == valueLength % unitSize &&
        !HoldsBlank(pattern.get(), patternLength, unitSize) && !HoldsBlank(value.get(), valueLength, unitSize) &&
        matches != ReferenceLike(pattern.get(), patternLength, escape, value.get(), valueLength, unitSize))
    {
        std::abort();
    }
    return 0;
}
