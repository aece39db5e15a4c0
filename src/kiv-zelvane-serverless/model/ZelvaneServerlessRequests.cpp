// The destructors of the requests that the operation table makes, the key functions of their classes.
#include "kiv-zelvane-serverless/model/ZelvaneServerlessRequests.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
#define ZVS_REQUEST_DESTRUCTOR_Own(NAME)
#define ZVS_REQUEST_DESTRUCTOR_Generated(NAME) NAME##Request::~NAME##Request() = default;
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) ZVS_REQUEST_DESTRUCTOR_##CLASSES(NAME)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
#undef ZVS_REQUEST_DESTRUCTOR_Own
#undef ZVS_REQUEST_DESTRUCTOR_Generated
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
