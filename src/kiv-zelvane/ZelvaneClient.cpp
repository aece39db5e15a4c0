// The management client: construction and every operation of ZelvaneOperations.def over the generated client's one
// call.
#include "kiv-zelvane/ZelvaneClient.h"

#include "kiv-sdk-core/client/GeneratedServiceClientImpl.h"
#include "kiv-zelvane/ZelvaneEndpointProvider.h"
#include "kiv-zelvane/ZelvaneErrorMarshaller.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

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

#define ZELVANE_OP(NAME, RESULT_KIND)                                                                                  \
    Model::NAME##Outcome ZelvaneClient::NAME(const Model::NAME##Request& request) const                                \
    {                                                                                                                  \
        return Call<Model::NAME##Outcome>(request);                                                                    \
    }
#include "kiv-zelvane/ZelvaneOperations.def"
} // namespace Zelvane
} // namespace Kiv
