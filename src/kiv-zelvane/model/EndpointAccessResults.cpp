// The readers of the classes of EndpointAccessResults.h.
#include "kiv-zelvane/model/EndpointAccessResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_ENDPOINT_ACCESS_RECORDS(ZV_RECORD_READER)
ZV_ENDPOINT_ACCESS_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
