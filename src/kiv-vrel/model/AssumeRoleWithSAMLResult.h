// The result of AssumeRoleWithSAML, read from the token service's XML answer.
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
#define VREL_ASSUME_ROLE_WITH_S_A_M_L_RESULT(MEMBER, LIST)                                                             \
    MEMBER(Record, Credentials, "Credentials", Credentials)                                                            \
    MEMBER(Record, AssumedRoleUser, "AssumedRoleUser", AssumedRoleUser)                                                \
    MEMBER(Int32, PackedPolicySize, "PackedPolicySize")                                                                \
    MEMBER(String, Subject, "Subject")                                                                                 \
    MEMBER(String, SubjectType, "SubjectType")                                                                         \
    MEMBER(String, Issuer, "Issuer")                                                                                   \
    MEMBER(String, Audience, "Audience")                                                                               \
    MEMBER(String, NameQualifier, "NameQualifier")                                                                     \
    MEMBER(String, SourceIdentity, "SourceIdentity")

class AssumeRoleWithSAMLResult
{
    KIV_XML_RESULT(AssumeRoleWithSAMLResult, VREL_ASSUME_ROLE_WITH_S_A_M_L_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
