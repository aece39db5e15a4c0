// A key and value attached to a resource.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_TAG(ZV_MEMBER, ZV_LIST)                                                                                     \
    ZV_MEMBER(String, Key, "Key")                                                                                      \
    ZV_MEMBER(String, Value, "Value")

class Tag
{
    KIV_XML_RECORD(Tag, ZV_TAG)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
