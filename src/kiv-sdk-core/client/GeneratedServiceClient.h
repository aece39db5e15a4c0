// What every generated service client is beyond its operations: its protocol client (XML or JSON) and its shutdown
// state as bases, its own copy of the configuration and its endpoint provider, construction and initialisation, the
// hooks its shutdown calls, and the one call every operation makes. The definitions are in
// GeneratedServiceClientImpl.h, which only the client's own sources include.
#pragma once

#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/ClientWithAsyncTemplateMethods.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Kiv
{
namespace Auth
{
class KIVCredentialsProvider;
} // namespace Auth
namespace Client
{
class KIVErrorMarshaller;

/// ServiceClientT provides static GetServiceName() (its signing and registry name) and GetClientLogTag(), and calls
/// ShutdownSdkClient with itself and -1 in its destructor. ProtocolClientT is KIVXMLClient or KIVJsonClient;
/// EndpointProviderT is default-constructible over the service's rule set.
template <typename ServiceClientT, typename ProtocolClientT, typename EndpointProviderT>
class GeneratedServiceClient : public ProtocolClientT, public ClientWithAsyncTemplateMethods<ServiceClientT>
{
public:
    /// Signs for the configuration's signer region under the service's name and takes serviceClientName as the
    /// client's name. A configuration whose executor cannot be made leaves a client whose every operation fails with
    /// NOT_INITIALIZED (a Fatal line under the client's log tag); the endpoint provider's built-in parameters then
    /// stay unset.
    GeneratedServiceClient(const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider,
                           const ClientConfiguration& config,
                           const std::shared_ptr<KIVErrorMarshaller>& errorMarshaller, const char* serviceClientName);
    ~GeneratedServiceClient() override;

    /// The hooks of ShutdownSdkClient: the wait of a time-out of -1 (the configuration's request time-out); request
    /// processing switched off when this client alone holds its HTTP client; the executor, the retry strategy and
    /// the endpoint provider swapped out (calls in flight keep their copies).
    int64_t GetShutdownWaitMs() const;
    void DisableRequestProcessingIfSole();
    void ReleaseForShutdown();

protected:
    /// One operation: refused with NOT_INITIALIZED when the client is not (or no longer) initialised, else counted
    /// in flight for its whole run through ServiceOperation::Run with its own copies of the providers.
    template <typename OutcomeT, typename RequestT> OutcomeT Call(const RequestT& request) const;

private:
    std::shared_ptr<EndpointProviderT> EndpointProviderSnapshot() const;

    GenericClientConfiguration m_clientConfiguration;
    std::shared_ptr<EndpointProviderT> m_endpointProvider;
    mutable std::mutex m_membersLock; // over the members shutdown swaps out
};
} // namespace Client
} // namespace Kiv
