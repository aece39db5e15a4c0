// The readers of the classes of ReservedNodeResults.h.
#include "kiv-zelvane/model/ReservedNodeResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_RESERVED_NODE_RECORDS(ZV_RECORD_READER)
ZV_RESERVED_NODE_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
