// The readers of the classes of EventResults.h.
#include "kiv-zelvane/model/EventResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_EVENT_RECORDS(ZV_RECORD_READER)
ZV_EVENT_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
