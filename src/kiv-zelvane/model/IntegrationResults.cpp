// The readers of the classes of IntegrationResults.h.
#include "kiv-zelvane/model/IntegrationResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_INTEGRATION_RECORDS(ZV_RECORD_READER)
ZV_INTEGRATION_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
