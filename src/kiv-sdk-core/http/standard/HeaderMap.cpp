// Lookups in the lower-cased header map of the standard request and response.
#include "kiv-sdk-core/http/standard/HeaderMap.h"

#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Http
{
namespace Standard
{
namespace Internal
{
const std::string& FindHeaderValue(const HeaderValueCollection& headers, const char* headerName, const char* logTag)
{
    auto found = headers.find(Utils::StringUtils::ToLower(headerName));
    if (found != headers.end())
        return found->second;
    KIV_LOGSTREAM_ERROR(logTag,
                        "Requested a header value for a missing header key: " << (headerName ? headerName : ""));
    static const std::string empty;
    return empty;
}

bool ContainsHeader(const HeaderValueCollection& headers, const char* headerName)
{
    return headers.count(Utils::StringUtils::ToLower(headerName)) != 0;
}
} // namespace Internal
} // namespace Standard
} // namespace Http
} // namespace Kiv
