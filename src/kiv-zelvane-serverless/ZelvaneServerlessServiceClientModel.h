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
#include "kiv-zelvane-serverless/model/ZelvaneServerlessRequests.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessResults.h"

// One instance per operation, in ZelvaneServerlessServiceClientModel.cpp.
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS)                                                           \
    KIV_OUTCOME_INSTANCE(extern, ::Kiv::ZelvaneServerless::Model, NAME, Result,                                        \
                         ::Kiv::ZelvaneServerless::ZelvaneServerlessError)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
