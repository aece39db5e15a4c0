// One request to restore a table from a snapshot or recovery point, and its state (a text as the service words it; the
// request time a number of seconds since the epoch).
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_TABLE_RESTORE_STATUS(ZVS_MEMBER, ZVS_LIST)                                                                 \
    ZVS_MEMBER(String, Message, "message")                                                                             \
    ZVS_MEMBER(String, NamespaceName, "namespaceName")                                                                 \
    ZVS_MEMBER(String, NewTableName, "newTableName")                                                                   \
    ZVS_MEMBER(Int64, ProgressInMegaBytes, "progressInMegaBytes")                                                      \
    ZVS_MEMBER(String, RecoveryPointId, "recoveryPointId")                                                             \
    ZVS_MEMBER(Timestamp, RequestTime, "requestTime", Seconds)                                                         \
    ZVS_MEMBER(String, SnapshotName, "snapshotName")                                                                   \
    ZVS_MEMBER(String, SourceDatabaseName, "sourceDatabaseName")                                                       \
    ZVS_MEMBER(String, SourceSchemaName, "sourceSchemaName")                                                           \
    ZVS_MEMBER(String, SourceTableName, "sourceTableName")                                                             \
    ZVS_MEMBER(String, Status, "status")                                                                               \
    ZVS_MEMBER(String, TableRestoreRequestId, "tableRestoreRequestId")                                                 \
    ZVS_MEMBER(String, TargetDatabaseName, "targetDatabaseName")                                                       \
    ZVS_MEMBER(String, TargetSchemaName, "targetSchemaName")                                                           \
    ZVS_MEMBER(Int64, TotalDataInMegaBytes, "totalDataInMegaBytes")                                                    \
    ZVS_MEMBER(String, WorkgroupName, "workgroupName")

// Tracks the restore of one table as a flat record: where the data comes from, where it goes, how
// far the work has got and what message goes with it. Source and target are each named by database
// and schema; the source table is SourceTableName, while the restored one is NewTableName. The
// status is a plain text, so this header needs no enumerations.
class TableRestoreStatus
{
    // SnapshotName and RecoveryPointId are both ordinary rows, and nothing here makes one exclude
    // the other. Progress and total are Int64 megabytes, where Snapshot uses Double: 250 of 1000
    // is a quarter done, and integer division would give 0. A ratio of the two also needs a total
    // other than zero.
    KIV_JSON_RECORD(TableRestoreStatus, ZVS_TABLE_RESTORE_STATUS)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
