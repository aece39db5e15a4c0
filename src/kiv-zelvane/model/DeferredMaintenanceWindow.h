// A window in which a cluster's maintenance is put off.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_DEFERRED_MAINTENANCE_WINDOW(ZV_MEMBER, ZV_LIST)                                                             \
    ZV_MEMBER(String, DeferMaintenanceIdentifier, "DeferMaintenanceIdentifier")                                        \
    ZV_MEMBER(Timestamp, DeferMaintenanceStartTime, "DeferMaintenanceStartTime")                                       \
    ZV_MEMBER(Timestamp, DeferMaintenanceEndTime, "DeferMaintenanceEndTime")

class DeferredMaintenanceWindow
{
    KIV_XML_RECORD(DeferredMaintenanceWindow, ZV_DEFERRED_MAINTENANCE_WINDOW)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
