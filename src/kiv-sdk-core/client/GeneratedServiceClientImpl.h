// The definitions of GeneratedServiceClient: included by the sources of a generated client, which instantiate it once.
#pragma once

#include "kiv-sdk-core/Region.h"
#include "kiv-sdk-core/auth/KIVAuthV4Signer.h"
#include "kiv-sdk-core/client/GeneratedServiceClient.h"
#include "kiv-sdk-core/client/OperationTable.h"
#include "kiv-sdk-core/client/RetryStrategy.h"
#include "kiv-sdk-core/client/ServiceOperation.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/threading/Executor.h"

namespace Kiv
{
namespace Client
{
template <typename ServiceClientT, typename ProtocolClientT, typename EndpointProviderT>
GeneratedServiceClient<ServiceClientT, ProtocolClientT, EndpointProviderT>::GeneratedServiceClient(
    const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider, const ClientConfiguration& config,
    const std::shared_ptr<KIVErrorMarshaller>& errorMarshaller, const char* serviceClientName)
    : ProtocolClientT(config,
                      std::make_shared<KIVAuthV4Signer>(credentialsProvider, ServiceClientT::GetServiceName(),
                                                        Region::ComputeSignerRegion(config.region),
                                                        KIVAuthV4Signer::PayloadSigningPolicy::RequestDependent, true,
                                                        Auth::KIVSigningAlgorithm::SIGKIV4),
                      errorMarshaller),
      m_clientConfiguration(config), m_endpointProvider(std::make_shared<EndpointProviderT>())
{
    this->SetServiceClientName(serviceClientName);
    if (!m_clientConfiguration.executor)
    {
        const auto& create = m_clientConfiguration.providerFactories.executorCreateFn;
        std::shared_ptr<Utils::Threading::Executor> executor = create ? create() : nullptr;
        if (!executor)
        {
            KIV_LOGSTREAM_FATAL(ServiceClientT::GetClientLogTag(),
                                "Failed to initialize client: config is missing Executor or executorCreateFn");
            this->MarkNotInitialized();
            return;
        }
        m_clientConfiguration.executor = std::move(executor);
    }
    m_endpointProvider->InitBuiltInParameters(m_clientConfiguration);
}

template <typename ServiceClientT, typename ProtocolClientT, typename EndpointProviderT>
GeneratedServiceClient<ServiceClientT, ProtocolClientT, EndpointProviderT>::~GeneratedServiceClient() = default;

template <typename ServiceClientT, typename ProtocolClientT, typename EndpointProviderT>
int64_t GeneratedServiceClient<ServiceClientT, ProtocolClientT, EndpointProviderT>::GetShutdownWaitMs() const
{
    return m_clientConfiguration.requestTimeoutMs;
}

template <typename ServiceClientT, typename ProtocolClientT, typename EndpointProviderT>
void GeneratedServiceClient<ServiceClientT, ProtocolClientT, EndpointProviderT>::DisableRequestProcessingIfSole()
{
    if (this->GetHttpClient() && this->GetHttpClient().use_count() == 1)
        this->DisableRequestProcessing();
}

template <typename ServiceClientT, typename ProtocolClientT, typename EndpointProviderT>
void GeneratedServiceClient<ServiceClientT, ProtocolClientT, EndpointProviderT>::ReleaseForShutdown()
{
    std::shared_ptr<Utils::Threading::Executor> executor;
    std::shared_ptr<RetryStrategy> retryStrategy;
    std::shared_ptr<EndpointProviderT> endpointProvider;
    {
        std::lock_guard<std::mutex> lock(m_membersLock);
        executor.swap(m_clientConfiguration.executor);
        retryStrategy.swap(m_clientConfiguration.retryStrategy);
        endpointProvider.swap(m_endpointProvider);
    }
}

template <typename ServiceClientT, typename ProtocolClientT, typename EndpointProviderT>
std::shared_ptr<EndpointProviderT>
GeneratedServiceClient<ServiceClientT, ProtocolClientT, EndpointProviderT>::EndpointProviderSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_membersLock);
    return m_endpointProvider;
}

template <typename ServiceClientT, typename ProtocolClientT, typename EndpointProviderT>
template <typename OutcomeT, typename RequestT>
OutcomeT GeneratedServiceClient<ServiceClientT, ProtocolClientT, EndpointProviderT>::Call(const RequestT& request) const
{
    using ResultT = typename Utils::OutcomeParts<OutcomeT>::Result;
    using ErrorT = typename Utils::OutcomeParts<OutcomeT>::Error;
    typename ClientWithAsyncTemplateMethods<ServiceClientT>::InFlightCall call(*this);
    if (!call.Admitted())
        return ServiceOperation::NotInitialized<ResultT, ErrorT>(request.GetServiceRequestName());
    // The call's own copies: a shutdown that gives up waiting for it cannot take them away.
    return ServiceOperation::Run<ResultT, ErrorT>(static_cast<const ProtocolClientT&>(*this), request,
                                                  EndpointProviderSnapshot(), this->GetTelemetryProvider());
}
} // namespace Client
} // namespace Kiv
