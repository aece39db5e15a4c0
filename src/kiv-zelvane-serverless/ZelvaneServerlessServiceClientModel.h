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

// One instance per result class and one NoResult outcome, in ZelvaneServerlessServiceClientModel.cpp.
#define ZELVANE_SERVERLESS_OP(NAME, RESULT_KIND)                                                                       \
    KIV_OUTCOME_INSTANCE(extern, ::Kiv::ZelvaneServerless::Model, NAME, RESULT_KIND,                                   \
                         ::Kiv::ZelvaneServerless::ZelvaneServerlessError)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
extern template class ::Kiv::Utils::Outcome<::Kiv::NoResult, ::Kiv::ZelvaneServerless::ZelvaneServerlessError>;
