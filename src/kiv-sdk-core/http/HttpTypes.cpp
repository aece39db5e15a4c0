// HTTP methods and their verbs.
#include "kiv-sdk-core/http/HttpTypes.h"

namespace Kiv
{
namespace Http
{
namespace HttpMethodMapper
{
// Maps each enumerator to its verb through a switch without a default label, which lets compilers
// warn when a new enumerator has no case. The results are string literals, so callers may keep the
// pointer and must not free it.
const char* GetNameForHttpMethod(HttpMethod httpMethod)
{
    switch (httpMethod)
    {
    case HttpMethod::HTTP_GET:
        return "GET";
    case HttpMethod::HTTP_POST:
        return "POST";
    case HttpMethod::HTTP_DELETE:
        return "DELETE";
    case HttpMethod::HTTP_PUT:
        return "PUT";
    case HttpMethod::HTTP_HEAD:
        return "HEAD";
    case HttpMethod::HTTP_PATCH:
        return "PATCH";
    case HttpMethod::HTTP_CONNECT:
        return "CONNECT";
    case HttpMethod::HTTP_OPTIONS:
        return "OPTIONS";
    case HttpMethod::HTTP_TRACE:
        return "TRACE";
    }
    // Reached only by a value cast from outside the enumeration, such as 9.
    return "GET";
}
} // namespace HttpMethodMapper
} // namespace Http
} // namespace Kiv
