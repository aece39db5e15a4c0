// The error marshaller of JSON protocols.
#include "kiv-sdk-core/client/JsonErrorMarshaller.h"

#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <iostream>
#include <iterator>

namespace Kiv
{
namespace Client
{
namespace
{
// Turns a JSON error response into a core error. The whole body is read into text and parsed once.
// A parsed document gives the message and, together with the headers, the error type, while a body
// that does not parse falls back to an unknown error built from the raw text. Both ways end by
// attaching the request id and the document to the error.
const char* const JSON_MARSHALLER_LOG_TAG = "KIVErrorMarshaller";
const char* const ERROR_TYPE_HEADER = "x-nrvn-ErrorType";
const char* const REQUEST_ID_HEADER = "x-nrvn-RequestId";

// "Message" when present and not null, else "message" likewise; a member that is not a string reads as "".
std::string MessageOf(const Utils::Json::JsonView& view)
{
    if (view.ValueExists("Message"))
        return view.GetString("Message");
    if (view.ValueExists("message"))
        return view.GetString("message");
    return std::string();
}
} // namespace

KIVError<CoreErrors> JsonErrorMarshaller::Marshall(const Http::HttpResponse& response) const
{
    std::iostream& body = response.GetResponseBody();
    // Reads to the end of the stream, so a later read of the same body finds nothing; the text is
    // kept because the parse failure below logs it and puts it in the message.
    std::string text((std::istreambuf_iterator<char>(body)), std::istreambuf_iterator<char>());
    Utils::Json::JsonValue document(text);

    KIVError<CoreErrors> error;
    if (document.WasParseSuccessful())
    {
        Utils::Json::JsonView view = document.View();
        KIV_LOGSTREAM_TRACE(JSON_MARSHALLER_LOG_TAG, "Error response is " << view.WriteReadable());
        std::string message = MessageOf(view);
        // The header wins over "__type" in the body, and the status code decides only when neither
        // is there.
        if (response.HasHeader(ERROR_TYPE_HEADER))
        {
            error = Marshall(response.GetHeader(ERROR_TYPE_HEADER), message);
        }
        else if (view.KeyExists("__type"))
        {
            error = Marshall(view.GetString("__type"), message);
        }
        else
        {
            error = FindErrorByHttpResponseCode(response.GetResponseCode());
            error.SetMessage(message);
        }
    }
    else
    {
        bool retryable = IsRetryableHttpResponseCode(response.GetResponseCode());
        KIV_LOGSTREAM_ERROR(JSON_MARSHALLER_LOG_TAG,
                            "Failed to parse error payload: " << static_cast<int32_t>(response.GetResponseCode())
                                                              << ": " << text);
        error = KIVError<CoreErrors>(CoreErrors::UNKNOWN, "", "Failed to parse error payload: " + text, retryable);
    }
    // Set after the branches, since each of them assigns the whole error and would overwrite an id
    // set earlier.
    error.SetRequestId(response.HasHeader(REQUEST_ID_HEADER) ? response.GetHeader(REQUEST_ID_HEADER) : std::string());
    // The move comes last because the view above reads from the document.
    error.SetJsonPayload(std::move(document));
    return error;
}

KIVError<CoreErrors> JsonErrorMarshaller::BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const
{
    return BuildKIVErrorFromResponse(response, false, JSON_MARSHALLER_LOG_TAG);
}
} // namespace Client
} // namespace Kiv
