// The readers of the classes of AccountResults.h.
#include "kiv-zelvane/model/AccountResults.h"

#include "kiv-zelvane/model/ZelvaneModelReaders.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
ZV_ACCOUNT_RECORDS(ZV_RECORD_READER)
ZV_ACCOUNT_RESULTS(ZV_RESULT_READER)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
