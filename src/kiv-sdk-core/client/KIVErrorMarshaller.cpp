// The shared half of error marshalling: name classification, the status fall-back and the steps that build the
// error of any failed response.
#include "kiv-sdk-core/client/KIVErrorMarshaller.h"

#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace Kiv
{
namespace Client
{
namespace
{
const char* const MARSHALLER_LOG_TAG = "KIVErrorMarshaller";

constexpr std::array<int32_t, 11> RETRYABLE_STATUSES = {408, 419, 429, 440, 500, 502, 503, 504, 509, 598, 599};

// The formal name: after the first "#" wherever a ":" stands, else before the first ":", else the whole name.
std::string FormalName(const std::string& exceptionName)
{
    size_t hash = exceptionName.find('#');
    if (hash != std::string::npos)
        return exceptionName.substr(hash + 1);
    size_t colon = exceptionName.find(':');
    if (colon != std::string::npos)
        return exceptionName.substr(0, colon);
    return exceptionName;
}

CoreErrors TypeOfBodilessStatus(Http::HttpResponseCode code)
{
    switch (static_cast<int32_t>(code))
    {
    case 401:
    case 403:
        return CoreErrors::ACCESS_DENIED;
    case 404:
        return CoreErrors::RESOURCE_NOT_FOUND;
    default:
        return CoreErrors::UNKNOWN;
    }
}
} // namespace

KIVErrorMarshaller::~KIVErrorMarshaller() = default;

KIVError<CoreErrors> KIVErrorMarshaller::FindErrorByName(const char* exceptionName) const
{
    return CoreErrorsMapper::GetErrorForName(exceptionName);
}

KIVError<CoreErrors> KIVErrorMarshaller::FindErrorByHttpResponseCode(Http::HttpResponseCode code) const
{
    return CoreErrorsMapper::GetErrorForHttpResponseCode(code);
}

std::string KIVErrorMarshaller::ExtractRegion(const KIVError<CoreErrors>&) const
{
    return std::string();
}

std::string KIVErrorMarshaller::ExtractEndpoint(const KIVError<CoreErrors>&) const
{
    return std::string();
}

KIVError<CoreErrors> KIVErrorMarshaller::Marshall(const std::string& exceptionName, const std::string& message) const
{
    if (exceptionName.empty())
        return KIVError<CoreErrors>(CoreErrors::UNKNOWN, "", message, false);

    std::string formalName = FormalName(exceptionName);
    KIVError<CoreErrors> error = FindErrorByName(formalName.c_str());
    if (error.GetErrorType() != CoreErrors::UNKNOWN)
    {
        KIV_LOGSTREAM_WARN(MARSHALLER_LOG_TAG, "Encountered KIVError '" << formalName << "': " << message);
        error.SetExceptionName(formalName);
        error.SetMessage(message);
        return error;
    }
    KIV_LOGSTREAM_WARN(MARSHALLER_LOG_TAG, "Encountered Unknown KIVError '" << exceptionName << "': " << message);
    return KIVError<CoreErrors>(CoreErrors::UNKNOWN, exceptionName,
                                "Unable to parse ExceptionName: " + exceptionName + " Message: " + message, false);
}

KIVError<CoreErrors> KIVErrorMarshaller::BuildKIVErrorFromResponse(const std::shared_ptr<Http::HttpResponse>& response,
                                                                   bool rewindBody, const char* logTag) const
{
    KIVError<CoreErrors> error;
    if (response->HasClientError())
    {
        bool retryable = response->GetClientErrorType() == CoreErrors::NETWORK_CONNECTION;
        error = KIVError<CoreErrors>(response->GetClientErrorType(), "", response->GetClientErrorMessage(), retryable);
    }
    else
    {
        std::iostream& body = response->GetResponseBody();
        bool readable = !body.fail() && !body.bad();
        if (readable && body.tellp() > 0)
        {
            if (rewindBody && body.tellg() > 0)
                body.seekg(0);
            error = Marshall(*response);
        }
        else
        {
            Http::HttpResponseCode code = response->GetResponseCode();
            error = KIVError<CoreErrors>(TypeOfBodilessStatus(code), "", "No response body.",
                                         IsRetryableHttpResponseCode(code));
        }
    }
    error.SetResponseHeaders(response->GetHeaders());
    error.SetResponseCode(response->GetResponseCode());
    error.SetRemoteHostIpAddress(response->GetOriginatingRequest().GetResolvedRemoteHost());
    KIV_LOGSTREAM_ERROR(logTag, error);
    return error;
}

bool KIVErrorMarshaller::IsRetryableHttpResponseCode(Http::HttpResponseCode code)
{
    return std::find(RETRYABLE_STATUSES.begin(), RETRYABLE_STATUSES.end(), static_cast<int32_t>(code)) !=
           RETRYABLE_STATUSES.end();
}
} // namespace Client
} // namespace Kiv
