// The requests, results and outcomes of the management operations, complete, with the outcome types instantiated
// once in the client's library.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/Outcome.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-zelvane/ZelvaneErrors.h"
#include "kiv-zelvane/ZelvaneOperationTypes.h"

#include "kiv-zelvane/model/AccountResults.h"
#include "kiv-zelvane/model/ClusterGroupResults.h"
#include "kiv-zelvane/model/ClusterResults.h"
#include "kiv-zelvane/model/DataShareResults.h"
#include "kiv-zelvane/model/DescribeAuthenticationProfilesRequest.h"
#include "kiv-zelvane/model/DescribeAuthenticationProfilesResult.h"
#include "kiv-zelvane/model/DescribeClustersRequest.h"
#include "kiv-zelvane/model/DescribeClustersResult.h"
#include "kiv-zelvane/model/EndpointAccessResults.h"
#include "kiv-zelvane/model/EventResults.h"
#include "kiv-zelvane/model/GetClusterCredentialsRequest.h"
#include "kiv-zelvane/model/GetClusterCredentialsResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmRequest.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmResult.h"
#include "kiv-zelvane/model/IntegrationResults.h"
#include "kiv-zelvane/model/ReservedNodeResults.h"
#include "kiv-zelvane/model/ScheduledActionResults.h"
#include "kiv-zelvane/model/SnapshotResults.h"
#include "kiv-zelvane/model/ZelvaneRequests.h"

// One instance per result class and one NoResult outcome, in ZelvaneServiceClientModel.cpp.
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND)                                                                    \
    KIV_OUTCOME_INSTANCE(extern, ::Kiv::Zelvane::Model, NAME, RESULT_KIND, ::Kiv::Zelvane::ZelvaneError)
#include "kiv-zelvane/ZelvaneOperations.def"
extern template class ::Kiv::Utils::Outcome<::Kiv::NoResult, ::Kiv::Zelvane::ZelvaneError>;
