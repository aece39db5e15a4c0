// The names of the serverless operations' types, declared only: each operation's request and result class and its
// outcome, a Kiv::Utils::Outcome of the result and ZelvaneServerlessError.
// ZelvaneServerlessServiceClientModel.h defines them.
#pragma once

#include "kiv-sdk-core/client/OperationTable.h"

#include <cstdint>

namespace Kiv
{
namespace ZelvaneServerless
{
enum class ZelvaneServerlessErrors : int32_t;
using ZelvaneServerlessError = Client::KIVError<ZelvaneServerlessErrors>;

namespace Model
{
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) KIV_DECLARE_OPERATION(NAME, Result, ZelvaneServerlessError)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
