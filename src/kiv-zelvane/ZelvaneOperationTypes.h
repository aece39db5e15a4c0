// The names of the management operations' types, declared only: each operation's request and result class and its
// outcome, a Kiv::Utils::Outcome of the result (or Kiv::NoResult) and ZelvaneError. ZelvaneServiceClientModel.h
// defines them.
#pragma once

#include "kiv-sdk-core/NoResult.h"

#include <cstdint>

namespace Kiv
{
namespace Client
{
template <typename ERROR_TYPE> class KIVError;
} // namespace Client
namespace Utils
{
template <typename R, typename E> class Outcome;
} // namespace Utils

namespace Zelvane
{
enum class ZelvaneErrors : int32_t;
using ZelvaneError = Client::KIVError<ZelvaneErrors>;

namespace Model
{
// The result type of each kind of row.
#define ZV_RESULT_TYPE_Result(NAME) ::Kiv::Zelvane::Model::NAME##Result
#define ZV_RESULT_TYPE_NoResult(NAME) ::Kiv::NoResult
#define ZV_DECLARE_RESULT_Result(NAME) class NAME##Result;
#define ZV_DECLARE_RESULT_NoResult(NAME)

#define ZELVANE_OP(NAME, RESULT_KIND)                                                                                  \
    class NAME##Request;                                                                                               \
    ZV_DECLARE_RESULT_##RESULT_KIND(NAME) using NAME##Outcome =                                                        \
        Utils::Outcome<ZV_RESULT_TYPE_##RESULT_KIND(NAME), ZelvaneError>;
#include "kiv-zelvane/ZelvaneOperations.def"
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
