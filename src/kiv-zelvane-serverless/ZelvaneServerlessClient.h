// The client of the serverless warehouse API: a signed JSON 1.1 POST per operation whose JSON answer becomes the
// operation's result or a serverless error, every operation over the generated client's one call.
#pragma once

#include "kiv-sdk-core/client/GeneratedServiceClient.h"
#include "kiv-sdk-core/client/KIVJsonClient.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessOperationTypes.h"

#include <memory>

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Endpoint
{
class ZelvaneServerlessEndpointProvider;
} // namespace Endpoint

/// The signing name, the registry name and a log tag of the client.
inline constexpr char SERVICE_NAME[] = "zelvane-serverless";
/// The log tag of the client's other messages.
inline constexpr char ALLOCATION_TAG[] = "ZelvaneServerlessClient";

class ZelvaneServerlessClient : public Client::GeneratedServiceClient<ZelvaneServerlessClient, Client::KIVJsonClient,
                                                                      Endpoint::ZelvaneServerlessEndpointProvider>
{
public:
    /// Signs as "zelvane-serverless" for the configuration's signer region; its name is "Zelvane Serverless". A
    /// configuration whose executor cannot be made leaves a client whose every operation fails with NOT_INITIALIZED.
    ZelvaneServerlessClient(const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider,
                            const Client::ClientConfiguration& config);
    /// Shuts the client down (waiting up to the request time-out for its calls) and leaves the registry.
    ~ZelvaneServerlessClient() override;

    // Never throw; each fails with NOT_INITIALIZED after a shutdown and sends nothing. The types are complete in
    // ZelvaneServerlessServiceClientModel.h.
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS)                                                           \
    virtual Model::NAME##Outcome NAME(const Model::NAME##Request& request) const;
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"

    static const char* GetServiceName()
    {
        return SERVICE_NAME;
    }
    static const char* GetClientLogTag()
    {
        return ALLOCATION_TAG;
    }
};
} // namespace ZelvaneServerless
} // namespace Kiv
