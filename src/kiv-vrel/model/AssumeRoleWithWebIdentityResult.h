// The result of AssumeRoleWithWebIdentity, read from the token service's XML answer.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-vrel/model/AssumedRoleUser.h"
#include "kiv-vrel/model/Credentials.h"
#include "kiv-vrel/model/ResponseMetadata.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
// The members in reading order.
#define VREL_ASSUME_ROLE_WITH_WEB_IDENTITY_RESULT(MEMBER, LIST)                                                        \
    MEMBER(Record, Credentials, "Credentials", Credentials)                                                            \
    MEMBER(String, SubjectFromWebIdentityToken, "SubjectFromWebIdentityToken")                                         \
    MEMBER(Record, AssumedRoleUser, "AssumedRoleUser", AssumedRoleUser)                                                \
    MEMBER(Int32, PackedPolicySize, "PackedPolicySize")                                                                \
    MEMBER(String, Provider, "Provider")                                                                               \
    MEMBER(String, Audience, "Audience")                                                                               \
    MEMBER(String, SourceIdentity, "SourceIdentity")

class AssumeRoleWithWebIdentityResult
{
    KIV_XML_RESULT(AssumeRoleWithWebIdentityResult, VREL_ASSUME_ROLE_WITH_WEB_IDENTITY_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
