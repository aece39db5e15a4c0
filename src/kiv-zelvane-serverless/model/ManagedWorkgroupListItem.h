// One entry of the list of managed workgroups.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_MANAGED_WORKGROUP_LIST_ITEM(ZVS_MEMBER, ZVS_LIST)                                                          \
    ZVS_MEMBER(Timestamp, CreationDate, "creationDate", Text)                                                          \
    ZVS_MEMBER(String, ManagedWorkgroupId, "managedWorkgroupId")                                                       \
    ZVS_MEMBER(String, ManagedWorkgroupName, "managedWorkgroupName")                                                   \
    ZVS_MEMBER(String, SourceQox, "sourceQox")                                                                         \
    ZVS_MEMBER(Enum, Status, "status", ManagedWorkgroupStatus)

// Describes a managed workgroup as a flat record: three texts, a creation time in text form and a
// status from the ManagedWorkgroupStatus enumeration. The class body is one macro call, which
// takes its members from the table above.
class ManagedWorkgroupListItem
{
    // The status names ManagedWorkgroupStatus, not the WorkgroupStatus that Workgroup uses for the
    // same key "status".
    KIV_JSON_RECORD(ManagedWorkgroupListItem, ZVS_MANAGED_WORKGROUP_LIST_ITEM)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
