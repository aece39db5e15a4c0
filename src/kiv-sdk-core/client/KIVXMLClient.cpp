// The XML protocol client.
#include "kiv-sdk-core/client/KIVXMLClient.h"

#include "kiv-sdk-core/NorviaWebServiceRequest.h"
#include "kiv-sdk-core/client/KIVErrorMarshaller.h"
#include "kiv-sdk-core/client/KIVProtocolSupport.h"
#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <iostream>

namespace Kiv
{
namespace Client
{
KIVXMLClient::KIVXMLClient(const ClientConfiguration& configuration, const std::shared_ptr<KIVAuthSigner>& signer,
                           const std::shared_ptr<KIVErrorMarshaller>& errorMarshaller)
    : KIVClient(configuration, signer, errorMarshaller)
{
}

KIVXMLClient::~KIVXMLClient() = default;

XmlOutcome KIVXMLClient::MakeRequest(const NorviaWebServiceRequest& request, const Endpoint::KIVEndpoint& endpoint,
                                     Http::HttpMethod method, const char* signerName, const char* signerRegionOverride,
                                     const char* signerServiceNameOverride) const
{
    SigningChoice choice =
        ProtocolSupport::ChooseSigning(endpoint, signerName, signerRegionOverride, signerServiceNameOverride);
    return MakeRequest(endpoint.GetURI(), request, method, choice.signerName.c_str(), choice.signerRegion,
                       choice.signerServiceName);
}

XmlOutcome KIVXMLClient::MakeRequest(const Http::URI& uri, const NorviaWebServiceRequest& request,
                                     Http::HttpMethod method, const char* signerName, const char* signerRegionOverride,
                                     const char* signerServiceNameOverride) const
{
    HttpResponseOutcome httpOutcome =
        AttemptExhaustively(uri, request, method, signerName, signerRegionOverride, signerServiceNameOverride);
    auto timed = [&](std::function<XmlOutcome()> conversion)
    {
        return ProtocolSupport::TimedDeserialization<XmlOutcome>(
            GetTelemetryProvider(), GetServiceClientName(), request.GetServiceRequestName(), std::move(conversion));
    };
    if (!httpOutcome.IsSuccess())
        return timed([&]() -> XmlOutcome { return XmlOutcome(std::move(httpOutcome)); });

    const auto& response = httpOutcome.GetResult();
    std::iostream& body = response->GetResponseBody();
    if (body.good() && body.tellp() > 0)
        return timed(
            [&]() -> XmlOutcome
            {
                Utils::Xml::XmlDocument document = Utils::Xml::XmlDocument::CreateFromXmlStream(body);
                if (!document.WasParseSuccessful())
                {
                    KIV_LOGSTREAM_ERROR("KIVXmlClient",
                                        "Xml parsing for error failed with message " << document.GetErrorMessage());
                    return KIVError<CoreErrors>(CoreErrors::UNKNOWN, "Xml Parse Error", document.GetErrorMessage(),
                                                false);
                }
                return NorviaWebServiceResult<Utils::Xml::XmlDocument>(std::move(document), response->GetHeaders(),
                                                                       response->GetResponseCode());
            });
    return NorviaWebServiceResult<Utils::Xml::XmlDocument>(Utils::Xml::XmlDocument(), response->GetHeaders(),
                                                           Http::HttpResponseCode::OK);
}

KIVError<CoreErrors> KIVXMLClient::BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const
{
    return GetErrorMarshaller()->BuildKIVErrorFromResponse(response, true, "KIVXmlClient");
}
} // namespace Client
} // namespace Kiv
