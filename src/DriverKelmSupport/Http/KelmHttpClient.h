// KelmHttpClient: the identity providers' HTTP client, and the request bodies and the status check every plug-in
// uses.
#pragma once

#include "DriverKelmSupport/Http/HttpResponse.h"
#include "kiv-sdk-core/http/HttpTypes.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
class KelmHttpClient
{
public:
    virtual ~KelmHttpClient();

    /// Sends a GET or a POST (the body is sent only with a POST, byte for byte) with one header line per entry, in
    /// key order. A transfer that fails raises the layer's connection error; a status other than 200 does not.
    HttpResponse MakeHttpRequest(const std::string& in_url, Kiv::Http::HttpMethod in_method,
                                 const std::map<std::string, std::string>& in_headers,
                                 const std::string& in_body) const;

    /// A JSON object of string members in key order, indented; an empty map gives "{\n}\n".
    static std::string CreateHttpJsonRequestBody(const std::map<std::string, std::string>& in_entries);

    /// key=value pairs in key order joined by "&", both percent-encoded, an encoded space written "+"; an empty map
    /// gives "".
    static std::string CreateHttpFormRequestBody(const std::map<std::string, std::string>& in_entries);

    /// Returns for status 200. Otherwise writes the response to the trace log (the values of the Cookie, Set-Cookie
    /// and Authorization lines and of the body's value attributes masked, the body cut short) and raises the layer's
    /// connection error: in_message followed by " Response code: " and the status. in_log may be null.
    static void CheckHttpResponseStatus(Support::ILogger* in_log, const HttpResponse& in_response,
                                        const std::string& in_message);

protected:
    virtual HttpResponse DoMakeHttpRequest(const std::string& in_url, Kiv::Http::HttpMethod in_method,
                                           const std::map<std::string, std::string>& in_headers,
                                           const std::string& in_body) const = 0;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
