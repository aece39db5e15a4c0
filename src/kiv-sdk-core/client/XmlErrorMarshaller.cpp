// The error marshaller of XML protocols.
#include "kiv-sdk-core/client/XmlErrorMarshaller.h"

#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include <cstdint>

namespace Kiv
{
namespace Client
{
namespace
{
using Utils::Xml::XmlNode;

const char* const XML_MARSHALLER_LOG_TAG = "KIVErrorMarshaller";

// The text of the "RequestId" child, else of the "RequestID" child; "" without either.
std::string RequestIdOf(const XmlNode& node)
{
    XmlNode requestId = node.FirstChild("RequestId");
    if (!requestId.IsNull())
        return requestId.GetText();
    requestId = node.FirstChild("RequestID");
    return requestId.IsNull() ? std::string() : requestId.GetText();
}

// The root when it is "Error", else its "Error" child, else the "Error" child of its "Errors" child.
XmlNode ErrorNodeOf(const XmlNode& root)
{
    if (root.GetName() == "Error")
        return root;
    XmlNode error = root.FirstChild("Error");
    if (!error.IsNull())
        return error;
    XmlNode errors = root.FirstChild("Errors");
    return errors.IsNull() ? errors : errors.FirstChild("Error");
}
} // namespace

KIVError<CoreErrors> XmlErrorMarshaller::Marshall(const Http::HttpResponse& response) const
{
    Utils::Xml::XmlDocument document = Utils::Xml::XmlDocument::CreateFromXmlStream(response.GetResponseBody());
    KIV_LOGSTREAM_TRACE(XML_MARSHALLER_LOG_TAG, "Error response is " << document.ConvertToString());

    KIVError<CoreErrors> error;
    bool parsed = false;
    XmlNode root = document.GetRootElement();
    // A document that parses but holds no element is treated like one without an error element.
    if (document.WasParseSuccessful() && !root.IsNull())
    {
        std::string requestId = RequestIdOf(root);
        XmlNode errorNode = ErrorNodeOf(root);
        if (!errorNode.IsNull())
        {
            if (requestId.empty())
                requestId = RequestIdOf(errorNode);
            XmlNode code = errorNode.FirstChild("Code");
            if (!code.IsNull())
            {
                std::string name = Utils::StringUtils::Trim(code.GetText().c_str());
                std::string message = Utils::StringUtils::Trim(errorNode.FirstChild("Message").GetText().c_str());
                error = Marshall(name, message);
                error.SetRequestId(requestId);
                parsed = true;
            }
        }
    }
    if (!parsed)
    {
        KIV_LOGSTREAM_WARN(XML_MARSHALLER_LOG_TAG,
                           "Unable to generate a proper httpResponse from the response stream.   Response code: "
                               << static_cast<uint32_t>(response.GetResponseCode()));
        error = FindErrorByHttpResponseCode(response.GetResponseCode());
    }
    error.SetXmlPayload(std::move(document));
    return error;
}

KIVError<CoreErrors> XmlErrorMarshaller::BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const
{
    return BuildKIVErrorFromResponse(response, true, XML_MARSHALLER_LOG_TAG);
}
} // namespace Client
} // namespace Kiv
