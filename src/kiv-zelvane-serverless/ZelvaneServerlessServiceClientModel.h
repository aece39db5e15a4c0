// The requests, results and outcomes of the serverless operations, complete. The outcome types are not instantiated
// once in the library: with 56 of them that cost more compile time (every copy operation of every result) than the
// sources that use an outcome spend on what they use of it.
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
