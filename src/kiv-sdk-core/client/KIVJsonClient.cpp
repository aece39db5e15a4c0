// The JSON protocol client.
#include "kiv-sdk-core/client/KIVJsonClient.h"

#include "kiv-sdk-core/NorviaWebServiceRequest.h"
#include "kiv-sdk-core/client/KIVErrorMarshaller.h"
#include "kiv-sdk-core/client/KIVProtocolSupport.h"
#include "kiv-sdk-core/http/HttpResponse.h"

#include <iostream>

namespace Kiv
{
namespace Client
{
KIVJsonClient::KIVJsonClient(const ClientConfiguration& configuration, const std::shared_ptr<KIVAuthSigner>& signer,
                             const std::shared_ptr<KIVErrorMarshaller>& errorMarshaller)
    : KIVClient(configuration, signer, errorMarshaller)
{
}

KIVJsonClient::~KIVJsonClient() = default;

JsonOutcome KIVJsonClient::MakeRequest(const NorviaWebServiceRequest& request, const Endpoint::KIVEndpoint& endpoint,
                                       Http::HttpMethod method, const char* signerName,
                                       const char* signerRegionOverride, const char* signerServiceNameOverride) const
{
    SigningChoice choice =
        ProtocolSupport::ChooseSigning(endpoint, signerName, signerRegionOverride, signerServiceNameOverride);
    return MakeRequest(endpoint.GetURI(), request, method, choice.signerName.c_str(), choice.signerRegion,
                       choice.signerServiceName);
}

JsonOutcome KIVJsonClient::MakeRequest(const Http::URI& uri, const NorviaWebServiceRequest& request,
                                       Http::HttpMethod method, const char* signerName,
                                       const char* signerRegionOverride, const char* signerServiceNameOverride) const
{
    HttpResponseOutcome httpOutcome =
        AttemptExhaustively(uri, request, method, signerName, signerRegionOverride, signerServiceNameOverride);
    return ProtocolSupport::TimedDeserialization<JsonOutcome>(
        GetTelemetryProvider(), GetServiceClientName(), request.GetServiceRequestName(),
        [&]() -> JsonOutcome
        {
            if (!httpOutcome.IsSuccess())
                return JsonOutcome(std::move(httpOutcome));
            const auto& response = httpOutcome.GetResult();
            std::iostream& body = response->GetResponseBody();
            if (body.good() && body.tellp() > 0)
                return NorviaWebServiceResult<Utils::Json::JsonValue>(
                    Utils::Json::JsonValue(body), response->GetHeaders(), response->GetResponseCode());
            return NorviaWebServiceResult<Utils::Json::JsonValue>(Utils::Json::JsonValue(), response->GetHeaders(),
                                                                  Http::HttpResponseCode::OK);
        });
}

KIVError<CoreErrors> KIVJsonClient::BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const
{
    return GetErrorMarshaller()->BuildKIVErrorFromResponse(response, false, "KIVJsonClient");
}
} // namespace Client
} // namespace Kiv
