// The protocol client of services that answer in JSON: runs the request loop and parses the successful body.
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
class KIVJsonClient : public KIVClient
{
public:
    KIVJsonClient(const ClientConfiguration& configuration, const std::shared_ptr<KIVAuthSigner>& signer,
                  const std::shared_ptr<KIVErrorMarshaller>& errorMarshaller);
    ~KIVJsonClient() override;

    /// Signs as the endpoint's auth scheme says (its signer, region set or region, signing name) when it has one.
    JsonOutcome MakeRequest(const NorviaWebServiceRequest& request, const Endpoint::KIVEndpoint& endpoint,
                            Http::HttpMethod method, const char* signerName, const char* signerRegionOverride = nullptr,
                            const char* signerServiceNameOverride = nullptr) const;
    /// A body that does not parse is still a success whose value reports the failure; no body is a success with an
    /// empty value and status 200, whatever the response's status.
    JsonOutcome MakeRequest(const Http::URI& uri, const NorviaWebServiceRequest& request, Http::HttpMethod method,
                            const char* signerName, const char* signerRegionOverride = nullptr,
                            const char* signerServiceNameOverride = nullptr) const;

protected:
    KIVError<CoreErrors> BuildKIVError(const std::shared_ptr<Http::HttpResponse>& response) const override;
};
} // namespace Client
} // namespace Kiv
