// The key functions of the parameter-bag requests.
#include "kiv-zelvane/model/ZelvaneRequests.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
#define ZV_REQUEST_DESTRUCTOR_Members(NAME)
#define ZV_REQUEST_DESTRUCTOR_Parameters(NAME) NAME##Request::~NAME##Request() = default;
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) ZV_REQUEST_DESTRUCTOR_##REQUEST_KIND(NAME)
#include "kiv-zelvane/ZelvaneOperations.def"
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
