// The token-service client: construction, the operation pipeline shared by the nine operations, and shutdown.
#include "kiv-vrel/VrelClient.h"

#include "kiv-sdk-core/Region.h"
#include "kiv-sdk-core/auth/KIVAuthV4Signer.h"
#include "kiv-sdk-core/client/RetryStrategy.h"
#include "kiv-sdk-core/client/XmlOperation.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"
#include "kiv-sdk-core/utils/threading/Executor.h"
#include "kiv-vrel/VrelEndpointProvider.h"
#include "kiv-vrel/VrelErrorMarshaller.h"

namespace Kiv
{
namespace Vrel
{
VrelClient::VrelClient(const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider,
                       const Client::ClientConfiguration& config)
    : KIVXMLClient(config,
                   std::make_shared<Client::KIVAuthV4Signer>(
                       credentialsProvider, SERVICE_NAME, Region::ComputeSignerRegion(config.region),
                       Client::KIVAuthV4Signer::PayloadSigningPolicy::RequestDependent, true,
                       Auth::KIVSigningAlgorithm::SIGKIV4),
                   std::make_shared<Client::VrelErrorMarshaller>()),
      m_clientConfiguration(config), m_endpointProvider(std::make_shared<Endpoint::VrelEndpointProvider>())
{
    SetServiceClientName("Vrel");
    if (!m_clientConfiguration.executor)
    {
        if (!m_clientConfiguration.providerFactories.executorCreateFn ||
            !m_clientConfiguration.providerFactories.executorCreateFn())
        {
            KIV_LOGSTREAM_FATAL(GetClientLogTag(),
                                "Failed to initialize client: config is missing Executor or executorCreateFn");
            MarkNotInitialized();
            return;
        }
        m_clientConfiguration.executor = m_clientConfiguration.providerFactories.executorCreateFn();
    }
    m_endpointProvider->InitBuiltInParameters(m_clientConfiguration);
}

VrelClient::~VrelClient()
{
    ShutdownSdkClient(static_cast<ClientWithAsyncTemplateMethods*>(this), -1);
}

void VrelClient::DisableRequestProcessingIfSole()
{
    if (GetHttpClient() && GetHttpClient().use_count() == 1)
        DisableRequestProcessing();
}

void VrelClient::ReleaseForShutdown()
{
    std::shared_ptr<Utils::Threading::Executor> executor;
    std::shared_ptr<Client::RetryStrategy> retryStrategy;
    std::shared_ptr<Endpoint::VrelEndpointProvider> endpointProvider;
    {
        std::lock_guard<std::mutex> lock(m_membersLock);
        executor.swap(m_clientConfiguration.executor);
        retryStrategy.swap(m_clientConfiguration.retryStrategy);
        endpointProvider.swap(m_endpointProvider);
    }
}

std::shared_ptr<Endpoint::VrelEndpointProvider> VrelClient::EndpointProviderSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_membersLock);
    return m_endpointProvider;
}

template <typename Request, typename Result>
Utils::Outcome<Result, VrelError> VrelClient::Call(const Request& request) const
{
    const char* operation = request.GetServiceRequestName();
    InFlightCall call(*this);
    if (!call.Admitted())
    {
        KIV_LOGSTREAM_ERROR(operation,
                            "Unable to call " << operation << ": client is not initialized (or already terminated)");
        return Client::XmlOperation::Failure<Result, VrelError>(Client::CoreErrors::NOT_INITIALIZED, "NOT_INITIALIZED",
                                                                "Client is not initialized or already terminated");
    }
    // The call's own copies: a shutdown that gives up waiting for it cannot take them away.
    auto endpointProvider = EndpointProviderSnapshot();
    auto telemetryProvider = GetTelemetryProvider();
    return Client::XmlOperation::Run<Result, VrelError>(*this, request, endpointProvider, telemetryProvider);
}

#define VREL_OPERATION(NAME)                                                                                           \
    Model::NAME##Outcome VrelClient::NAME(const Model::NAME##Request& request) const                                   \
    {                                                                                                                  \
        return Call<Model::NAME##Request, Model::NAME##Result>(request);                                               \
    }
#include "kiv-vrel/VrelOperations.def"
} // namespace Vrel
} // namespace Kiv
