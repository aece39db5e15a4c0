// DSStringUtils: size texts through the log file handler's own parser, the one rule for log sizes.
#include "DriverSupport/DSStringUtils.h"

#include "Support/FileHandler.h"

namespace Ovrin
{
namespace DriverSupport
{
std::uint64_t DSStringUtils::ConvertStringToMaxFileSize(const std::string& in_text, std::uint64_t in_fallback)
{
    static_assert(sizeof(unsigned long) == sizeof(std::uint64_t), "a 64-bit size");
    return Support::FileHandler::ConvertStringToMaxFileSize(in_text, in_fallback);
}
} // namespace DriverSupport
} // namespace Ovrin
