// The names of the serverless operations' types, declared only: each operation's request and result class and its
// outcome, a Kiv::Utils::Outcome of the result (or Kiv::NoResult) and ZelvaneServerlessError.
// ZelvaneServerlessServiceClientModel.h defines them.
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

namespace ZelvaneServerless
{
enum class ZelvaneServerlessErrors : int32_t;
using ZelvaneServerlessError = Client::KIVError<ZelvaneServerlessErrors>;

namespace Model
{
// The result type of each kind of row.
#define ZVS_RESULT_TYPE_Result(NAME) ::Kiv::ZelvaneServerless::Model::NAME##Result
#define ZVS_RESULT_TYPE_NoResult(NAME) ::Kiv::NoResult
#define ZVS_DECLARE_RESULT_Result(NAME) class NAME##Result;
#define ZVS_DECLARE_RESULT_NoResult(NAME)

#define ZELVANE_SERVERLESS_OP(NAME, RESULT_KIND)                                                                       \
    class NAME##Request;                                                                                               \
    ZVS_DECLARE_RESULT_##RESULT_KIND(NAME) using NAME##Outcome =                                                       \
        Utils::Outcome<ZVS_RESULT_TYPE_##RESULT_KIND(NAME), ZelvaneServerlessError>;
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
