// The client of the cloud's security-token service: nine operations, each a signed form POST whose XML answer becomes
// the operation's result or a token-service error, over one pipeline.
#pragma once

#include "kiv-sdk-core/client/GeneratedServiceClient.h"
#include "kiv-sdk-core/client/KIVXMLClient.h"
#include "kiv-vrel/VrelServiceClientModel.h"

#include <memory>

namespace Kiv
{
namespace Auth
{
class KIVCredentialsProvider;
} // namespace Auth

namespace Vrel
{
namespace Endpoint
{
class VrelEndpointProvider;
} // namespace Endpoint

/// The signing name, registry name and a log tag of the client.
inline constexpr char SERVICE_NAME[] = "vrel";

class VrelClient
    : public Client::GeneratedServiceClient<VrelClient, Client::KIVXMLClient, Endpoint::VrelEndpointProvider>
{
public:
    /// Signs for the configuration's signer region as "vrel"; a configuration whose executor cannot be made leaves
    /// a client whose every operation fails with NOT_INITIALIZED.
    VrelClient(const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider,
               const Client::ClientConfiguration& config);
    /// Shuts the client down (waiting for its calls) and leaves the registry.
    ~VrelClient() override;

    // Each fails with NOT_INITIALIZED after a shutdown and sends nothing.
#define VREL_OPERATION(NAME) Model::NAME##Outcome NAME(const Model::NAME##Request& request) const;
#include "kiv-vrel/VrelOperations.def"

    static const char* GetServiceName()
    {
        return SERVICE_NAME;
    }
    static const char* GetClientLogTag()
    {
        return "VrelClient";
    }
};
} // namespace Vrel
} // namespace Kiv
