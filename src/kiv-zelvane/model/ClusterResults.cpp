// The readers of the classes of ClusterResults.h.
#include "kiv-zelvane/model/ClusterResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_CLUSTER_RECORDS(ZV_RECORD_READER)
ZV_CLUSTER_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
