// The result of GetCredentials: a temporary database user, its password, when they expire and when to refresh them.
// The password is a credential: nothing prints or logs it.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_GET_CREDENTIALS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                               \
    ZVS_MEMBER(String, DbPassword, "dbPassword")                                                                       \
    ZVS_MEMBER(String, DbUser, "dbUser")                                                                               \
    ZVS_MEMBER(Timestamp, Expiration, "expiration", Seconds)                                                           \
    ZVS_MEMBER(Timestamp, NextRefreshTime, "nextRefreshTime", Seconds)

class GetCredentialsResult
{
    KIV_JSON_RESULT(GetCredentialsResult, ZVS_GET_CREDENTIALS_RESULT)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
