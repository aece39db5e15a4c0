// The permission document of a resource, as the text the service sends.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_RESOURCE_POLICY(ZVS_MEMBER, ZVS_LIST)                                                                      \
    ZVS_MEMBER(String, Policy, "policy")                                                                               \
    ZVS_MEMBER(String, ResourceQox, "resourceQox")

class ResourcePolicy
{
    KIV_JSON_RECORD(ResourcePolicy, ZVS_RESOURCE_POLICY)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
