// The requests, results and outcomes of the serverless operations, complete, with the outcome types instantiated once
// in the client's library.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/Outcome.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessErrors.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessOperationTypes.h"

#include "kiv-zelvane-serverless/model/GetCredentialsRequest.h"
#include "kiv-zelvane-serverless/model/GetCredentialsResult.h"

namespace Kiv
{
namespace Utils
{
// One instance per result class and one NoResult outcome, in ZelvaneServerlessServiceClientModel.cpp.
#define ZVS_EXTERN_OUTCOME_Result(NAME)                                                                                \
    extern template class Outcome<ZelvaneServerless::Model::NAME##Result, ZelvaneServerless::ZelvaneServerlessError>;
#define ZVS_EXTERN_OUTCOME_NoResult(NAME)
#define ZELVANE_SERVERLESS_OP(NAME, RESULT_KIND) ZVS_EXTERN_OUTCOME_##RESULT_KIND(NAME)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
extern template class Outcome<NoResult, ZelvaneServerless::ZelvaneServerlessError>;
} // namespace Utils
} // namespace Kiv
