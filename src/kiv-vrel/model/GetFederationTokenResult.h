// The result of GetFederationToken, read from the token service's XML answer.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-vrel/model/Credentials.h"
#include "kiv-vrel/model/FederatedUser.h"
#include "kiv-vrel/model/ResponseMetadata.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
// The members in reading order.
#define VREL_GET_FEDERATION_TOKEN_RESULT(MEMBER, LIST)                                                                 \
    MEMBER(Record, Credentials, "Credentials", Credentials)                                                            \
    MEMBER(Record, FederatedUser, "FederatedUser", FederatedUser)                                                      \
    MEMBER(Int32, PackedPolicySize, "PackedPolicySize")

class GetFederationTokenResult
{
    KIV_XML_RESULT(GetFederationTokenResult, VREL_GET_FEDERATION_TOKEN_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
