// The client of the cloud's security-token service: nine operations, each a signed form POST whose XML answer becomes
// the operation's result or a token-service error, over one pipeline.
#pragma once

#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/ClientWithAsyncTemplateMethods.h"
#include "kiv-sdk-core/client/KIVXMLClient.h"
#include "kiv-vrel/VrelServiceClientModel.h"

#include <cstdint>
#include <memory>
#include <mutex>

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

class VrelClient : public Client::KIVXMLClient, public Client::ClientWithAsyncTemplateMethods<VrelClient>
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
    int64_t GetShutdownWaitMs() const
    {
        return m_clientConfiguration.requestTimeoutMs;
    }
    void DisableRequestProcessingIfSole();
    /// Swaps out the executor, the retry strategy and the endpoint provider; calls in flight keep their copies.
    void ReleaseForShutdown();

private:
    template <typename Request, typename Result> Utils::Outcome<Result, VrelError> Call(const Request& request) const;
    std::shared_ptr<Endpoint::VrelEndpointProvider> EndpointProviderSnapshot() const;

    Client::GenericClientConfiguration m_clientConfiguration;
    std::shared_ptr<Endpoint::VrelEndpointProvider> m_endpointProvider;
    mutable std::mutex m_membersLock; // over the members shutdown swaps out
};
} // namespace Vrel
} // namespace Kiv
