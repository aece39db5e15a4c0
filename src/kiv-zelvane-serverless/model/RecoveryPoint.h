// A point in time from which a namespace's data can be restored.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_RECOVERY_POINT(ZVS_MEMBER, ZVS_LIST)                                                                       \
    ZVS_MEMBER(String, NamespaceQox, "namespaceQox")                                                                   \
    ZVS_MEMBER(String, NamespaceName, "namespaceName")                                                                 \
    ZVS_MEMBER(Timestamp, RecoveryPointCreateTime, "recoveryPointCreateTime", Text)                                    \
    ZVS_MEMBER(String, RecoveryPointId, "recoveryPointId")                                                             \
    ZVS_MEMBER(Double, TotalSizeInMegaBytes, "totalSizeInMegaBytes")                                                   \
    ZVS_MEMBER(String, WorkgroupName, "workgroupName")

class RecoveryPoint
{
    KIV_JSON_RECORD(RecoveryPoint, ZVS_RECOVERY_POINT)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
