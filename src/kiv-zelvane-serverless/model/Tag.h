// A key and value attached to a resource.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_TAG(ZVS_MEMBER, ZVS_LIST)                                                                                  \
    ZVS_MEMBER(String, Key, "key")                                                                                     \
    ZVS_MEMBER(String, Value, "value")

class Tag
{
    KIV_JSON_RECORD(Tag, ZVS_TAG)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
