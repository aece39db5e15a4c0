// The readers of the classes of ScheduledActionResults.h.
#include "kiv-zelvane/model/ScheduledActionResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_SCHEDULED_ACTION_RECORDS(ZV_RECORD_READER)
ZV_SCHEDULED_ACTION_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
