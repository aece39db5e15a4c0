// The token-service client: construction and its nine operations over the generated client's one call.
#include "kiv-vrel/VrelClient.h"

#include "kiv-sdk-core/client/GeneratedServiceClientImpl.h"
#include "kiv-vrel/VrelEndpointProvider.h"
#include "kiv-vrel/VrelErrorMarshaller.h"

namespace Kiv
{
namespace Client
{
template class GeneratedServiceClient<Vrel::VrelClient, KIVXMLClient, Vrel::Endpoint::VrelEndpointProvider>;
} // namespace Client

namespace Vrel
{
VrelClient::VrelClient(const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider,
                       const Client::ClientConfiguration& config)
    : GeneratedServiceClient(credentialsProvider, config, std::make_shared<Client::VrelErrorMarshaller>(), "Vrel")
{
}

VrelClient::~VrelClient()
{
    ShutdownSdkClient(static_cast<ClientWithAsyncTemplateMethods*>(this), -1);
}

#define VREL_OPERATION(NAME)                                                                                           \
    Model::NAME##Outcome VrelClient::NAME(const Model::NAME##Request& request) const                                   \
    {                                                                                                                  \
        return Call<Model::NAME##Outcome>(request);                                                                    \
    }
#include "kiv-vrel/VrelOperations.def"
} // namespace Vrel
} // namespace Kiv
