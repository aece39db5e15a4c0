// URI schemes of the cloud SDK and their texts.
#include "kiv-sdk-core/http/Scheme.h"

#include "kiv-sdk-core/utils/StringUtils.h"

namespace Kiv
{
namespace Http
{
namespace SchemeMapper
{
const char* ToString(Scheme scheme)
{
    return scheme == Scheme::HTTPS ? "https" : "http";
}

Scheme FromString(const char* name)
{
    std::string trimmed = Utils::StringUtils::Trim(name);
    return Utils::StringUtils::ToLower(trimmed.c_str()) == "http" ? Scheme::HTTP : Scheme::HTTPS;
}
} // namespace SchemeMapper
} // namespace Http
} // namespace Kiv
