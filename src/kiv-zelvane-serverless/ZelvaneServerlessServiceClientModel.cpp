// The serverless operations' outcome types, instantiated once.
#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"

namespace Kiv
{
namespace Utils
{
#define ZVS_OUTCOME_Result(NAME)                                                                                       \
    template class Outcome<ZelvaneServerless::Model::NAME##Result, ZelvaneServerless::ZelvaneServerlessError>;
#define ZVS_OUTCOME_NoResult(NAME)
#define ZELVANE_SERVERLESS_OP(NAME, RESULT_KIND) ZVS_OUTCOME_##RESULT_KIND(NAME)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
template class Outcome<NoResult, ZelvaneServerless::ZelvaneServerlessError>;
} // namespace Utils
} // namespace Kiv
