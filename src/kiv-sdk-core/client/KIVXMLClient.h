// The protocol client of services that answer in XML: runs the request loop and parses the successful body.
#pragma once

#include "kiv-sdk-core/client/KIVClient.h"
#include "kiv-sdk-core/client/KIVProtocolOutcomes.h"

namespace Kiv
{
namespace Endpoint
{
class KIVEndpoint;
} // namespace Endpoint

namespace Client
{
class KIVXMLClient : public KIVClient
{
public:
    KIVXMLClient(const ClientConfiguration& configuration, const std::shared_ptr<KIVAuthSigner>& signer,
                 const std::shared_ptr<KIVErrorMarshaller>& errorMarshaller);
    ~KIVXMLClient() override;

    /// Signs as the endpoint's auth scheme says (its signer, region set or region, signing name) when it has one.
    XmlOutcome MakeRequest(const NorviaWebServiceRequest& request, const Endpoint::KIVEndpoint& endpoint,
                           Http::HttpMethod method, const char* signerName, const char* signerRegionOverride = nullptr,
                           const char* signerServiceNameOverride = nullptr) const;
    /// A body that does not parse is UNKNOWN "Xml Parse Error" with the parser's message, not retryable; no body is
    /// a success with an empty document and status 200, whatever the response's status.
    XmlOutcome MakeRequest(const Http::URI& uri, const NorviaWebServiceRequest& request, Http::HttpMethod method,
                           const char* signerName, const char* signerRegionOverride = nullptr,
                           const char* signerServiceNameOverride = nullptr) const;

protected:
    KIVError<CoreErrors> BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const override;
};
} // namespace Client
} // namespace Kiv
