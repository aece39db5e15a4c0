// The management client: construction and shutdown over the generated client's template, instantiated once here.
#include "kiv-zelvane/ZelvaneClient.h"

#include "kiv-sdk-core/client/GeneratedServiceClientImpl.h"
#include "kiv-zelvane/ZelvaneEndpointProvider.h"
#include "kiv-zelvane/ZelvaneErrorMarshaller.h"

namespace Kiv
{
namespace Client
{
template class GeneratedServiceClient<Zelvane::ZelvaneClient, KIVXMLClient, Zelvane::Endpoint::ZelvaneEndpointProvider>;
} // namespace Client

namespace Zelvane
{
ZelvaneClient::ZelvaneClient(const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider,
                             const Client::ClientConfiguration& config)
    : GeneratedServiceClient(credentialsProvider, config, std::make_shared<Client::ZelvaneErrorMarshaller>(), "Zelvane")
{
}

ZelvaneClient::~ZelvaneClient()
{
    ShutdownSdkClient(static_cast<ClientWithAsyncTemplateMethods*>(this), -1);
}
} // namespace Zelvane
} // namespace Kiv
