// The management operations' outcome types, instantiated once.
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

namespace Kiv
{
namespace Utils
{
#define ZV_OUTCOME_Result(NAME) template class Outcome<Zelvane::Model::NAME##Result, Zelvane::ZelvaneError>;
#define ZV_OUTCOME_NoResult(NAME)
#define ZELVANE_OP(NAME, RESULT_KIND) ZV_OUTCOME_##RESULT_KIND(NAME)
#include "kiv-zelvane/ZelvaneOperations.def"
template class Outcome<NoResult, Zelvane::ZelvaneError>;
} // namespace Utils
} // namespace Kiv
