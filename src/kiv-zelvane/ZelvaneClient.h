// The client of the warehouse management API: a signed form POST per operation whose XML answer becomes the
// operation's result or a management error, every operation over the generated client's one call.
#pragma once

#include "kiv-sdk-core/client/GeneratedServiceClient.h"
#include "kiv-sdk-core/client/KIVXMLClient.h"
#include "kiv-zelvane/ZelvaneOperationTypes.h"

#include <memory>

namespace Kiv
{
namespace Zelvane
{
namespace Endpoint
{
class ZelvaneEndpointProvider;
} // namespace Endpoint

/// The signing name, the registry name and a log tag of the client.
inline constexpr char SERVICE_NAME[] = "zelvane";

class ZelvaneClient
    : public Client::GeneratedServiceClient<ZelvaneClient, Client::KIVXMLClient, Endpoint::ZelvaneEndpointProvider>
{
public:
    /// Signs as "zelvane" for the configuration's signer region; its name is "Zelvane". A configuration whose
    /// executor cannot be made leaves a client whose every operation fails with NOT_INITIALIZED.
    ZelvaneClient(const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider,
                  const Client::ClientConfiguration& config);
    /// Shuts the client down (waiting up to the request time-out for its calls) and leaves the registry.
    ~ZelvaneClient() override;

    // The 139 operations in the API's order. Never throw; each fails with NOT_INITIALIZED after a shutdown and sends
    // nothing. The types are complete in ZelvaneServiceClientModel.h; the definitions are in ZelvaneOperations1.cpp to
    // ZelvaneOperations4.cpp, a quarter of the API each.
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND)                                                                    \
    virtual Model::NAME##Outcome NAME(const Model::NAME##Request& request) const;
#include "kiv-zelvane/ZelvaneOperations.def"

    static const char* GetServiceName()
    {
        return SERVICE_NAME;
    }
    static const char* GetClientLogTag()
    {
        return "ZelvaneClient";
    }
};
} // namespace Zelvane
} // namespace Kiv
