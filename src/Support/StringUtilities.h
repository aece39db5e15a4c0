// Free functions for plain 8-bit strings.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
/// printf-style formatting into a new string, without a length limit.
std::string FormatString(const char* in_format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* in_format, va_list in_args);

/// Equal lengths and equal bytes ignoring case (strncasecmp).
bool IsEqualCI(const char* in_a, size_t in_aLength, const char* in_b, size_t in_bLength);
bool IsEqualCI(const std::string& in_a, const std::string& in_b);

/// False when the string is shorter than the prefix; otherwise the prefix matches ignoring case.
bool DoesStringBeginWithCI(const char* in_string, size_t in_stringLength, const char* in_prefix,
                           size_t in_prefixLength);

/// Remove the leading or trailing run of space, tab, line feed, vertical tab, form feed and carriage return, in
/// place; return the string.
std::string& LTrim(std::string& io_string);
std::string& RTrim(std::string& io_string);

/// Lower-cases every byte with the C library's tolower.
void StrToLower(std::string& io_string);

/// Removes every occurrence of the byte.
void RemoveAll(std::string& io_string, char in_byte);

/// Replace every occurrence from left to right; the search goes on after the inserted text, which is never
/// rescanned. An empty or null search text changes nothing; a null replacement counts as empty.
void ReplaceAll(std::string& io_string, const char* in_find, char in_replacement);
void ReplaceAll(std::string& io_string, char in_find, const char* in_replacement);
void ReplaceAll(std::string& io_string, const char* in_find, size_t in_findLength, const char* in_replacement,
                size_t in_replacementLength);
void ReplaceAll(std::string& io_string, const char* in_find, const char* in_replacement);

/// Appends the pieces between separators (n separators give n + 1 pieces, empty ones included); an empty input
/// appends nothing.
void Split(const std::string& in_string, char in_separator, std::vector<std::string>& out_parts);
} // namespace Support
} // namespace Ovrin
