// The SDK core's string tools: replace, case, split, URL coding, trimming and number conversion. Character classes
// are ASCII (the POSIX locale's), whatever locale the process runs in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Kiv
{
namespace Utils
{
class StringUtils
{
public:
    enum class SplitOptions : int32_t
    {
        DROP_EMPTY = 0,          // empty pieces are skipped and do not count towards a limit
        KEEP_EMPTY_ENTRIES = 1,  // every piece is kept, with one empty piece for a trailing separator
        KEEP_EMPTY_SEGMENTS = 2, // empty pieces are kept except at the end; no limit
    };

    /// Replaces every occurrence of from by to, left to right, never searching inside inserted text. A null or empty
    /// from, or a null to, changes nothing.
    static void Replace(std::string& s, const char* from, const char* to);
    /// A-Z to a-z; other bytes unchanged. Null gives "".
    static std::string ToLower(const char* source);
    static bool CaselessCompare(const char* value1, const char* value2);

    /// numOfTargetParts: at most that many pieces, the last holding the rest of the text (0 and the largest value
    /// mean no limit). See the options for empty pieces.
    static std::vector<std::string> Split(const std::string& toSplit, char splitOn);
    static std::vector<std::string> Split(const std::string& toSplit, char splitOn, SplitOptions option);
    static std::vector<std::string> Split(const std::string& toSplit, char splitOn, size_t numOfTargetParts);
    static std::vector<std::string> Split(const std::string& toSplit, char splitOn, size_t numOfTargetParts,
                                          SplitOptions option);
    /// The non-empty lines, split at line feeds only (a carriage return stays in its line).
    static std::vector<std::string> SplitOnLine(const std::string& toSplit);

    /// Letters, digits, "-", ".", "_" and "~" stay; every other byte becomes %XX (upper-case hex).
    static std::string URLEncode(const char* unsafe);
    /// "+" becomes a space and %XX (either case) its byte; a "%" without two hex digits is copied together with the
    /// (at most two) characters after it, unchanged.
    static std::string URLDecode(const char* safe);

    /// Without leading, trailing or both kinds of ASCII white space (space, \t, \n, \v, \f, \r). Null gives "".
    static std::string LTrim(const char* source);
    static std::string RTrim(const char* source);
    static std::string Trim(const char* source);

    /// Decimal text as atoll / atol (truncated to 32 bits) / strtod in the C locale: leading white space and a sign
    /// allowed, reading stops at the first byte that does not fit, no error is reported, null and non-numbers give 0.
    static long long ConvertToInt64(const char* source);
    static int32_t ConvertToInt32(const char* source);
    static double ConvertToDouble(const char* source);
    /// True for "true" in any case and for "1"; false for everything else, null included.
    static bool ConvertToBool(const char* source);
};
} // namespace Utils
} // namespace Kiv
