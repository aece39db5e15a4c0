// The definition of one management operation, for the four sources that define a quarter of the API's operations
// each: every operation is the generated client's one call with its own outcome type.
#pragma once

#include "kiv-sdk-core/client/GeneratedServiceClientImpl.h"
#include "kiv-zelvane/ZelvaneClient.h"
#include "kiv-zelvane/ZelvaneEndpointProvider.h"
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#define ZV_DEFINE_OPERATION(NAME, RESULT_KIND, REQUEST_KIND)                                                           \
    Model::NAME##Outcome ZelvaneClient::NAME(const Model::NAME##Request& request) const                                \
    {                                                                                                                  \
        return Call<Model::NAME##Outcome>(request);                                                                    \
    }
