// The result of GetClusterCredentialsWithKelm: a temporary database user and password, their expiry and refresh time.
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
#define ZV_GET_CLUSTER_CREDENTIALS_WITH_KELM_RESULT(ZV_MEMBER, ZV_LIST)                                                \
    ZV_MEMBER(String, DbUser, "DbUser")                                                                                \
    ZV_MEMBER(String, DbPassword, "DbPassword")                                                                        \
    ZV_MEMBER(Timestamp, Expiration, "Expiration")                                                                     \
    ZV_MEMBER(Timestamp, NextRefreshTime, "NextRefreshTime")

class GetClusterCredentialsWithKelmResult
{
    KIV_XML_RESULT(GetClusterCredentialsWithKelmResult, ZV_GET_CLUSTER_CREDENTIALS_WITH_KELM_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
