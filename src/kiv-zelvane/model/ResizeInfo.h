// The kind of a cluster's resize and whether it can be cancelled.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_RESIZE_INFO(ZV_MEMBER, ZV_LIST)                                                                             \
    ZV_MEMBER(String, ResizeType, "ResizeType")                                                                        \
    ZV_MEMBER(Bool, AllowCancelResize, "AllowCancelResize")

class ResizeInfo
{
    KIV_XML_RECORD(ResizeInfo, ZV_RESIZE_INFO)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
