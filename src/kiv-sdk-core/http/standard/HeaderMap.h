// Lookups in the lower-cased header map of the standard request and response.
#pragma once

#include "kiv-sdk-core/http/HttpTypes.h"

#include <string>

namespace Kiv
{
namespace Http
{
namespace Standard
{
namespace Internal
{
/// The value under the lower-cased name; for a missing name an Error line under the tag, "Requested a header value
/// for a missing header key: " and the name as asked, and a process-wide empty string.
const std::string& FindHeaderValue(const HeaderValueCollection& headers, const char* headerName, const char* logTag);
bool ContainsHeader(const HeaderValueCollection& headers, const char* headerName);
} // namespace Internal
} // namespace Standard
} // namespace Http
} // namespace Kiv
