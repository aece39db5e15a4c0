// The readers of the classes of SnapshotResults.h.
#include "kiv-zelvane/model/SnapshotResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_SNAPSHOT_RECORDS(ZV_RECORD_READER)
ZV_SNAPSHOT_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
