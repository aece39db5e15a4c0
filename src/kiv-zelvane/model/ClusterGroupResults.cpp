// The readers of the classes of ClusterGroupResults.h.
#include "kiv-zelvane/model/ClusterGroupResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_CLUSTER_GROUP_RECORDS(ZV_RECORD_READER)
ZV_CLUSTER_GROUP_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
