// The result of GetClusterCredentials: a temporary database user, its password and when they expire.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/ResponseMetadata.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_GET_CLUSTER_CREDENTIALS_RESULT(ZV_MEMBER, ZV_LIST)                                                          \
    ZV_MEMBER(String, DbUser, "DbUser")                                                                                \
    ZV_MEMBER(String, DbPassword, "DbPassword")                                                                        \
    ZV_MEMBER(Timestamp, Expiration, "Expiration")

class GetClusterCredentialsResult
{
    KIV_XML_RESULT(GetClusterCredentialsResult, ZV_GET_CLUSTER_CREDENTIALS_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
