// The requests, results and outcomes of the token service's operations.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/Outcome.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-vrel/VrelErrors.h"

#include "kiv-vrel/model/AssumeRoleRequest.h"
#include "kiv-vrel/model/AssumeRoleResult.h"
#include "kiv-vrel/model/AssumeRoleWithSAMLRequest.h"
#include "kiv-vrel/model/AssumeRoleWithSAMLResult.h"
#include "kiv-vrel/model/AssumeRoleWithWebIdentityRequest.h"
#include "kiv-vrel/model/AssumeRoleWithWebIdentityResult.h"
#include "kiv-vrel/model/AssumeRootRequest.h"
#include "kiv-vrel/model/AssumeRootResult.h"
#include "kiv-vrel/model/DecodeAuthorizationMessageRequest.h"
#include "kiv-vrel/model/DecodeAuthorizationMessageResult.h"
#include "kiv-vrel/model/GetAccessKeyInfoRequest.h"
#include "kiv-vrel/model/GetAccessKeyInfoResult.h"
#include "kiv-vrel/model/GetCallerIdentityRequest.h"
#include "kiv-vrel/model/GetCallerIdentityResult.h"
#include "kiv-vrel/model/GetFederationTokenRequest.h"
#include "kiv-vrel/model/GetFederationTokenResult.h"
#include "kiv-vrel/model/GetSessionTokenRequest.h"
#include "kiv-vrel/model/GetSessionTokenResult.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
#define VREL_OPERATION(NAME) using NAME##Outcome = Utils::Outcome<NAME##Result, VrelError>;
#include "kiv-vrel/VrelOperations.def"
} // namespace Model
} // namespace Vrel
} // namespace Kiv
