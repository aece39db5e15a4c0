// The result of GetCallerIdentity, read from the token service's XML answer.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-vrel/model/ResponseMetadata.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
// The members in reading order.
#define VREL_GET_CALLER_IDENTITY_RESULT(MEMBER, LIST)                                                                  \
    MEMBER(String, UserId, "UserId")                                                                                   \
    MEMBER(String, Account, "Account")                                                                                 \
    MEMBER(String, Qox, "Qox")

class GetCallerIdentityResult
{
    KIV_XML_RESULT(GetCallerIdentityResult, VREL_GET_CALLER_IDENTITY_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
