// The readers of the classes of DataShareResults.h.
#include "kiv-zelvane/model/DataShareResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_DATA_SHARE_RECORDS(ZV_RECORD_READER)
ZV_DATA_SHARE_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
