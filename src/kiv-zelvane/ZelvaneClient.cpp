// The management client: construction and shutdown over the generated client's template, instantiated once here.
#include "kiv-zelvane/ZelvaneClient.h"

#include "kiv-sdk-core/client/GeneratedServiceClientImpl.h"
#include "kiv-zelvane/ZelvaneEndpointProvider.h"
#include "kiv-zelvane/ZelvaneErrorMarshaller.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace Kiv
{
namespace Client
{
template class GeneratedServiceClient<Zelvane::ZelvaneClient, KIVXMLClient, Zelvane::Endpoint::ZelvaneEndpointProvider>;
} // namespace Client

namespace Zelvane
{
namespace
{
// The operation table's shape, checked where it is compiled.
struct OperationRow
{
    std::string_view name;
    bool hasResult;
    bool typedRequest;
};
#define ZV_HAS_RESULT_Result true
#define ZV_HAS_RESULT_NoResult false
#define ZV_TYPED_REQUEST_Members true
#define ZV_TYPED_REQUEST_Parameters false
constexpr OperationRow kOperations[] = {
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND)                                                                    \
    {#NAME, ZV_HAS_RESULT_##RESULT_KIND, ZV_TYPED_REQUEST_##REQUEST_KIND},
#include "kiv-zelvane/ZelvaneOperations.def"
};
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) +1
#define ZELVANE_OP_QUARTER 1
constexpr int kQuarter1Rows = 0
#include "kiv-zelvane/ZelvaneOperations.def"
    ;
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) +1
#define ZELVANE_OP_QUARTER 2
constexpr int kQuarter2Rows = 0
#include "kiv-zelvane/ZelvaneOperations.def"
    ;
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) +1
#define ZELVANE_OP_QUARTER 3
constexpr int kQuarter3Rows = 0
#include "kiv-zelvane/ZelvaneOperations.def"
    ;
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) +1
#define ZELVANE_OP_QUARTER 4
constexpr int kQuarter4Rows = 0
#include "kiv-zelvane/ZelvaneOperations.def"
    ;

constexpr int CountWithoutResult()
{
    int count = 0;
    for (const OperationRow& row : kOperations)
        count += row.hasResult ? 0 : 1;
    return count;
}
constexpr int CountTyped()
{
    int count = 0;
    for (const OperationRow& row : kOperations)
        count += row.typedRequest ? 1 : 0;
    return count;
}
/// The place of an operation, counted from 1; 0 when it is not in the table.
constexpr size_t PlaceOf(std::string_view name)
{
    for (size_t i = 0; i < std::size(kOperations); ++i)
        if (kOperations[i].name == name)
            return i + 1;
    return 0;
}
static_assert(std::size(kOperations) == 139, "the API's 139 operations");
static_assert(CountWithoutResult() == 16, "16 operations answer with nothing to read");
static_assert(kQuarter1Rows == 30 && kQuarter2Rows == 37 && kQuarter3Rows == 37 && kQuarter4Rows == 35,
              "the API's quarters, each defined by one source");
// The four the driver calls have typed requests, at their places in the API's order.
static_assert(CountTyped() == 4);
static_assert(PlaceOf("DescribeAuthenticationProfiles") == 53 && kOperations[52].typedRequest);
static_assert(PlaceOf("DescribeClusters") == 62 && kOperations[61].typedRequest);
static_assert(PlaceOf("GetClusterCredentials") == 99 && kOperations[98].typedRequest);
static_assert(PlaceOf("GetClusterCredentialsWithKelm") == 100 && kOperations[99].typedRequest);
// Not sorted by name.
static_assert(PlaceOf("CreateZelvaneVuskApplication") == 24 && PlaceOf("CreateScheduledAction") == 25);
static_assert(PlaceOf("ModifyLorpConfiguration") == 105 && PlaceOf("UpdatePartnerStatus") == 139);
} // namespace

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
