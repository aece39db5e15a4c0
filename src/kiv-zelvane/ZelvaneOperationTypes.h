// The names of the management operations' types, declared only: each operation's request and result class and its
// outcome, a Kiv::Utils::Outcome of the result (or Kiv::NoResult) and ZelvaneError. ZelvaneServiceClientModel.h
// defines them.
#pragma once

#include "kiv-sdk-core/client/OperationTable.h"

#include <cstdint>

namespace Kiv
{
namespace Zelvane
{
enum class ZelvaneErrors : int32_t;
using ZelvaneError = Client::KIVError<ZelvaneErrors>;

namespace Model
{
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) KIV_DECLARE_OPERATION(NAME, RESULT_KIND, ZelvaneError)
#include "kiv-zelvane/ZelvaneOperations.def"
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
