// Free functions for plain 8-bit strings.
#pragma once

#include <cstdarg>
#include <string>

namespace Ovrin
{
namespace Support
{
/// printf-style formatting into a new string, without a length limit.
std::string FormatString(const char* in_format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* in_format, va_list in_args);
} // namespace Support
} // namespace Ovrin
