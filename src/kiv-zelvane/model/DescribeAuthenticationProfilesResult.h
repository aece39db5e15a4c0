// The result of DescribeAuthenticationProfiles: the stored authentication profiles asked for.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/AuthenticationProfile.h"
#include "kiv-zelvane/model/ResponseMetadata.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_DESCRIBE_AUTHENTICATION_PROFILES_RESULT(ZV_MEMBER, ZV_LIST)                                                 \
    ZV_LIST(Record, AuthenticationProfiles, "AuthenticationProfiles", "member", AuthenticationProfile)

class DescribeAuthenticationProfilesResult
{
    KIV_XML_RESULT(DescribeAuthenticationProfilesResult, ZV_DESCRIBE_AUTHENTICATION_PROFILES_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
