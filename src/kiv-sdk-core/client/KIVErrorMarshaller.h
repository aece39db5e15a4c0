// Turns a failed HTTP response into a core error: classifies exception names through the shared table (a service's
// marshaller consults its own table first), falls back to the status, and attaches request id, headers, status,
// remote address and the parsed error document.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"

#include <memory>
#include <string>

namespace Kiv
{
namespace Http
{
class HttpResponse;
} // namespace Http

namespace Client
{
class KIVErrorMarshaller
{
public:
    virtual ~KIVErrorMarshaller();

    /// The error of a failed response that carries a body, read from the body's read position.
    virtual KIVError<CoreErrors> Marshall(const Http::HttpResponse& response) const = 0;
    /// The shared table's error of that name; service marshallers look in their own table first.
    virtual KIVError<CoreErrors> FindErrorByName(const char* exceptionName) const;
    virtual KIVError<CoreErrors> FindErrorByHttpResponseCode(Http::HttpResponseCode code) const;
    /// The error of any failed response: client-side failure, a body, or no body.
    virtual KIVError<CoreErrors> BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const = 0;
    /// Both empty: no redirection hints in this system.
    virtual std::string ExtractRegion(const KIVError<CoreErrors>& error) const;
    virtual std::string ExtractEndpoint(const KIVError<CoreErrors>& error) const;

    /// Classifies a name: the text after the first "#", else the text before the first ":", else the whole name.
    /// An unregistered name keeps the whole name and gets the message "Unable to parse ExceptionName: <name>
    /// Message: <message>", not retryable; an empty name gives UNKNOWN with the message unchanged.
    KIVError<CoreErrors> Marshall(const std::string& exceptionName, const std::string& message) const;

    /// The steps every builder of a failed response's error runs, with this marshaller's Marshall for a body:
    /// client-side failures (retryable exactly for NETWORK_CONNECTION), a body (rewound first when rewindBody), or
    /// "No response body."; then headers, status and remote address, and the error's text form at Error under logTag.
    KIVError<CoreErrors> BuildKIVErrorFromResponse(const std::shared_ptr<Http::HttpResponse>& response, bool rewindBody,
                                                   const char* logTag) const;

    /// 408, 419, 429, 440, 500, 502, 503, 504, 509, 598 and 599: the statuses that make a bodiless or unreadable
    /// error retryable.
    static bool IsRetryableHttpResponseCode(Http::HttpResponseCode code);
};
} // namespace Client
} // namespace Kiv
