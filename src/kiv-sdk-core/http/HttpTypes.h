// HTTP methods and their verbs, and the names of the headers and values the HTTP layer, the request pipeline and the
// signer write or read.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

namespace Kiv
{
/// Makes the stream a response body is written to; the caller owns the stream.
using IOStreamFactory = std::function<std::iostream*()>;

namespace Http
{
enum class HttpMethod : int32_t
{
    HTTP_GET = 0,
    HTTP_POST = 1,
    HTTP_DELETE = 2,
    HTTP_PUT = 3,
    HTTP_HEAD = 4,
    HTTP_PATCH = 5,
    HTTP_CONNECT = 6,
    HTTP_OPTIONS = 7,
    HTTP_TRACE = 8,
};

namespace HttpMethodMapper
{
/// The verb; a value outside the enumeration gives "GET".
const char* GetNameForHttpMethod(HttpMethod httpMethod);
} // namespace HttpMethodMapper

/// Header names to values, names lower-cased, ordered byte-wise.
using HeaderValueCollection = std::map<std::string, std::string>;
/// HTTP metric name to value.
using HttpClientMetricsCollection = std::map<std::string, int64_t>;

inline constexpr char HOST_HEADER[] = "host";
inline constexpr char CONTENT_TYPE_HEADER[] = "content-type";
inline constexpr char CONTENT_LENGTH_HEADER[] = "content-length";
inline constexpr char CONTENT_ENCODING_HEADER[] = "content-encoding";
inline constexpr char TRANSFER_ENCODING_HEADER[] = "transfer-encoding";
inline constexpr char USER_AGENT_HEADER[] = "user-agent";
inline constexpr char DECODED_CONTENT_LENGTH_HEADER[] = "x-nrv-decoded-content-length";
inline constexpr char API_VERSION_HEADER[] = "x-nrv-api-version";
inline constexpr char CHUNKED_VALUE[] = "chunked";
inline constexpr char KIV_CHUNKED_VALUE[] = "kiv-chunked";
inline constexpr char KIV_DATE_HEADER[] = "X-Nrv-Date";
inline constexpr char KIV_SECURITY_TOKEN[] = "X-Nrv-Security-Token";
inline constexpr char KIV_AUTHORIZATION_HEADER[] = "authorization";
inline constexpr char KIV_TRAILER_HEADER[] = "x-nrv-trailer";
inline constexpr char X_NRV_EXPIRES_HEADER[] = "X-Nrv-Expires";
inline constexpr char X_NRVN_ERROR_TYPE[] = "x-nrvn-errortype";
inline constexpr char SDK_INVOCATION_ID_HEADER[] = "nrv-sdk-invocation-id";
inline constexpr char SDK_REQUEST_HEADER[] = "nrv-sdk-request";
inline constexpr char X_NRVN_TRACE_ID_HEADER[] = "X-Nrvn-Trace-Id";
} // namespace Http
} // namespace Kiv
