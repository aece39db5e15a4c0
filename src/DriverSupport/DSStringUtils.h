// DSStringUtils: size limits given as text with unit suffixes.
#pragma once

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace DriverSupport
{
class DSStringUtils
{
public:
    /// A number of bytes with an optional unit K, M or G (1024, 1048576, 1073741824; either case), optionally
    /// followed by B, blanks allowed before the unit and after the whole ("10MB", "1.5 k", "512"). Text without a
    /// number, a negative number or NaN gives the fallback; a product beyond 2^64-1 gives 2^64-1. Never throws.
    static std::uint64_t ConvertStringToMaxFileSize(const std::string& in_text, std::uint64_t in_fallback);
};
} // namespace DriverSupport
} // namespace Ovrin
