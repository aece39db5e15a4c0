// The SDK core's string tools.
#include "kiv-sdk-core/utils/StringUtils.h"

#include "kiv-sdk-core/utils/internal/Ascii.h"
#include "kiv-sdk-core/utils/internal/CLocale.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace Kiv
{
namespace Utils
{
namespace
{
using Internal::AsciiLower;
using Internal::IsAsciiAlnum;
using Internal::IsAsciiSpace;

// Text helpers that share no state: each call works on its own copy or stream and returns a new
// value, except Replace, which edits its argument. The shorter Split overloads fill in defaults
// and end in the four-argument one, which picks one of two splitters by option. CaselessCompare
// and ConvertToBool go through ToLower, Trim through RTrim and then LTrim, and URLDecode relies on
// the -1 that hexDigitValue gives for a non-digit.
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits with DROP_EMPTY or KEEP_EMPTY_ENTRIES: pieces through a stream, then the rest up to a 0xFF byte or the end.
std::vector<std::string> splitByStream(const std::string& toSplit, char splitOn, size_t numOfTargetParts,
                                       bool keepEmpty)
{
    std::vector<std::string> parts;
    if (numOfTargetParts == 0)
        numOfTargetParts = std::numeric_limits<size_t>::max();
    std::istringstream input(toSplit);
    std::string piece;
    // Stops one piece short of the limit so that the last place is left for the rest: "a,b,c" with
    // limit 2 gives "a" here and "b,c" below. With limit 1 the loop reads nothing.
    while (parts.size() + 1 < numOfTargetParts && std::getline(input, piece, splitOn))
        if (keepEmpty || !piece.empty())
            parts.push_back(piece);

    std::string rest;
    if (std::getline(input, rest, static_cast<char>(0xFF)))
    {
        // Separators left at the front of the rest would stand for empty pieces: "a,,b,c" with
        // limit 2 leaves ",b,c", which becomes "b,c". A rest of separators alone is erased
        // completely and then dropped.
        if (!keepEmpty)
            rest.erase(0, rest.find_first_not_of(splitOn));
        if (keepEmpty || !rest.empty())
            parts.push_back(rest);
    }
    else if (keepEmpty && !toSplit.empty() && toSplit.back() == splitOn)
    {
        // getline fails at the end of the input instead of giving an empty piece, so the one after
        // a trailing separator is added by hand: "a," gives "a" and "". An empty text still gives
        // no pieces.
        parts.emplace_back();
    }
    return parts;
}

// Cuts at each separator and adds the remainder only if it is not empty, so "a,,b," gives "a", ""
// and "b".
std::vector<std::string> splitKeepingSegments(const std::string& toSplit, char splitOn)
{
    std::vector<std::string> parts;
    std::string rest = toSplit;
    for (size_t at = rest.find(splitOn); at != std::string::npos; at = rest.find(splitOn))
    {
        parts.push_back(rest.substr(0, at));
        rest.erase(0, at + 1);
    }
    if (!rest.empty())
        parts.push_back(rest);
    return parts;
}
} // namespace

void StringUtils::Replace(std::string& s, const char* from, const char* to)
{
    // An empty search text would match at every position and the loop below would never end.
    if (from == nullptr || to == nullptr || *from == '\0')
        return;
    size_t fromLength = std::strlen(from);
    size_t toLength = std::strlen(to);
    // The search resumes after the inserted text, so replacing "a" by "aa" in "aa" ends with
    // "aaaa" instead of growing forever.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + toLength))
        s.replace(at, fromLength, to);
}

std::string StringUtils::ToLower(const char* source)
{
    // A std::string must not be built from a null pointer, so null is turned into "" first.
    std::string lower = source != nullptr ? source : "";
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

// Null and "" compare equal, because ToLower maps both to "".
bool StringUtils::CaselessCompare(const char* value1, const char* value2)
{
    return ToLower(value1) == ToLower(value2);
}

std::vector<std::string> StringUtils::Split(const std::string& toSplit, char splitOn)
{
    return Split(toSplit, splitOn, std::numeric_limits<size_t>::max(), SplitOptions::DROP_EMPTY);
}

std::vector<std::string> StringUtils::Split(const std::string& toSplit, char splitOn, SplitOptions option)
{
    return Split(toSplit, splitOn, std::numeric_limits<size_t>::max(), option);
}

std::vector<std::string> StringUtils::Split(const std::string& toSplit, char splitOn, size_t numOfTargetParts)
{
    return Split(toSplit, splitOn, numOfTargetParts, SplitOptions::DROP_EMPTY);
}

std::vector<std::string> StringUtils::Split(const std::string& toSplit, char splitOn, size_t numOfTargetParts,
                                            SplitOptions option)
{
    // The segment splitter takes no limit, so numOfTargetParts is ignored for this option.
    if (option == SplitOptions::KEEP_EMPTY_SEGMENTS)
        return splitKeepingSegments(toSplit, splitOn);
    return splitByStream(toSplit, splitOn, numOfTargetParts, option == SplitOptions::KEEP_EMPTY_ENTRIES);
}

std::vector<std::string> StringUtils::SplitOnLine(const std::string& toSplit)
{
    return Split(toSplit, '\n');
}

std::string StringUtils::URLEncode(const char* unsafe)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char* p = unsafe != nullptr ? unsafe : ""; *p != '\0'; ++p)
    {
        // Unsigned, so that bytes from 0x80 up give table indexes of 0 to 15 below; "/" (0x2F)
        // becomes "%2F".
        auto c = static_cast<unsigned char>(*p);
        if (IsAsciiAlnum(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~')
        {
            encoded.push_back(static_cast<char>(c));
            continue;
        }
        encoded.push_back('%');
        encoded.push_back(kHex[c >> 4]);
        encoded.push_back(kHex[c & 15]);
    }
    return encoded;
}

std::string StringUtils::URLDecode(const char* safe)
{
    std::string decoded;
    for (const char* p = safe != nullptr ? safe : ""; *p != '\0'; ++p)
    {
        if (*p == '+')
        {
            decoded.push_back(' ');
        }
        else if (*p == '%' && hexDigitValue(p[1]) >= 0 && hexDigitValue(p[2]) >= 0)
        {
            // The decoded byte goes straight to the output and is not looked at again: "%2B" gives
            // 2 * 16 + 11 = 43, a "+" that does not turn into a space.
            decoded.push_back(static_cast<char>(hexDigitValue(p[1]) * 16 + hexDigitValue(p[2])));
            // Skips the two digits; the loop's own increment moves past the last of them.
            p += 2;
        }
        else if (*p == '%')
        {
            // Not an escape: the "%" and up to two following characters go through unchanged, "+" among them.
            decoded.push_back('%');
            // Stops at the terminator, so a "%" at the very end is copied alone. Copied characters
            // are not decoded either: "%%41" comes out unchanged.
            for (int i = 0; i < 2 && p[1] != '\0'; ++i)
                decoded.push_back(*++p);
        }
        else
        {
            decoded.push_back(*p);
        }
    }
    return decoded;
}

std::string StringUtils::LTrim(const char* source)
{
    std::string text = source != nullptr ? source : "";
    size_t first = 0;
    while (first < text.size() && IsAsciiSpace(text[first]))
        ++first;
    return text.substr(first);
}

std::string StringUtils::RTrim(const char* source)
{
    std::string text = source != nullptr ? source : "";
    size_t end = text.size();
    // Testing end first keeps the index from wrapping below 0 when the text is empty or all white
    // space.
    while (end > 0 && IsAsciiSpace(text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::string StringUtils::Trim(const char* source)
{
    return LTrim(RTrim(source).c_str());
}

long long StringUtils::ConvertToInt64(const char* source)
{
    return source != nullptr ? std::atoll(source) : 0;
}

int32_t StringUtils::ConvertToInt32(const char* source)
{
    // Where long has 64 bits, the cast keeps the low 32: "4294967297" gives 1.
    return source != nullptr ? static_cast<int32_t>(std::atol(source)) : 0;
}

double StringUtils::ConvertToDouble(const char* source)
{
    return source != nullptr ? strtod_l(source, nullptr, Internal::CLocale()) : 0.0;
}

bool StringUtils::ConvertToBool(const char* source)
{
    std::string lower = ToLower(source);
    return lower == "true" || lower == "1";
}
} // namespace Utils
} // namespace Kiv
