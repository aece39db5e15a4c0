// The requests, results and outcomes of the management operations, complete, with the outcome types instantiated
// once in the client's library.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/Outcome.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-zelvane/ZelvaneErrors.h"
#include "kiv-zelvane/ZelvaneOperationTypes.h"

#include "kiv-zelvane/model/DescribeAuthenticationProfilesRequest.h"
#include "kiv-zelvane/model/DescribeAuthenticationProfilesResult.h"
#include "kiv-zelvane/model/DescribeClustersRequest.h"
#include "kiv-zelvane/model/DescribeClustersResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsRequest.h"
#include "kiv-zelvane/model/GetClusterCredentialsResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmRequest.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmResult.h"

namespace Kiv
{
namespace Utils
{
// One instance per result class and one NoResult outcome, in ZelvaneServiceClientModel.cpp.
#define ZV_EXTERN_OUTCOME_Result(NAME)                                                                                 \
    extern template class Outcome<Zelvane::Model::NAME##Result, Zelvane::ZelvaneError>;
#define ZV_EXTERN_OUTCOME_NoResult(NAME)
#define ZELVANE_OP(NAME, RESULT_KIND) ZV_EXTERN_OUTCOME_##RESULT_KIND(NAME)
#include "kiv-zelvane/ZelvaneOperations.def"
extern template class Outcome<NoResult, Zelvane::ZelvaneError>;
} // namespace Utils
} // namespace Kiv
