// The fourth quarter of the management client's operations, as ZelvaneOperations.def lists them.
#include "kiv-zelvane/ZelvaneOperationDefinition.h"

namespace Kiv
{
namespace Zelvane
{
#define ZELVANE_OP_QUARTER 4
#define ZELVANE_OP ZV_DEFINE_OPERATION
#include "kiv-zelvane/ZelvaneOperations.def"
} // namespace Zelvane
} // namespace Kiv
