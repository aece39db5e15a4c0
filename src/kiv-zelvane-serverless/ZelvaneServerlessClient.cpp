// The serverless client: construction and every operation of ZelvaneServerlessOperations.def over the generated
// client's one call.
#include "kiv-zelvane-serverless/ZelvaneServerlessClient.h"

#include "kiv-sdk-core/client/GeneratedServiceClientImpl.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessEndpointProvider.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessErrorMarshaller.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"

namespace Kiv
{
namespace Client
{
template class GeneratedServiceClient<ZelvaneServerless::ZelvaneServerlessClient, KIVJsonClient,
                                      ZelvaneServerless::Endpoint::ZelvaneServerlessEndpointProvider>;
} // namespace Client

namespace ZelvaneServerless
{
ZelvaneServerlessClient::ZelvaneServerlessClient(
    const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider, const Client::ClientConfiguration& config)
    : GeneratedServiceClient(credentialsProvider, config, std::make_shared<Client::ZelvaneServerlessErrorMarshaller>(),
                             "Zelvane Serverless")
{
}

ZelvaneServerlessClient::~ZelvaneServerlessClient()
{
    ShutdownSdkClient(static_cast<ClientWithAsyncTemplateMethods*>(this), -1);
}

#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS)                                                           \
    Model::NAME##Outcome ZelvaneServerlessClient::NAME(const Model::NAME##Request& request) const                      \
    {                                                                                                                  \
        return Call<Model::NAME##Outcome>(request);                                                                    \
    }
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
} // namespace ZelvaneServerless
} // namespace Kiv
