// One snapshot of a namespace: its size and progress, who may restore it, its retention and state.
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
#define ZVS_SNAPSHOT(ZVS_MEMBER, ZVS_LIST)                                                                             \
    ZVS_LIST(String, AccountsWithProvisionedRestoreAccess, "accountsWithProvisionedRestoreAccess")                     \
    ZVS_LIST(String, AccountsWithRestoreAccess, "accountsWithRestoreAccess")                                           \
    ZVS_MEMBER(Double, ActualIncrementalBackupSizeInMegaBytes, "actualIncrementalBackupSizeInMegaBytes")               \
    ZVS_MEMBER(String, AdminPasswordSecretQox, "adminPasswordSecretQox")                                               \
    ZVS_MEMBER(String, AdminPasswordSecretKeyvoKeyId, "adminPasswordSecretKeyvoKeyId")                                 \
    ZVS_MEMBER(String, AdminUsername, "adminUsername")                                                                 \
    ZVS_MEMBER(Double, BackupProgressInMegaBytes, "backupProgressInMegaBytes")                                         \
    ZVS_MEMBER(Double, CurrentBackupRateInMegaBytesPerSecond, "currentBackupRateInMegaBytesPerSecond")                 \
    ZVS_MEMBER(Int64, ElapsedTimeInSeconds, "elapsedTimeInSeconds")                                                    \
    ZVS_MEMBER(Int64, EstimatedSecondsToCompletion, "estimatedSecondsToCompletion")                                    \
    ZVS_MEMBER(String, KeyvoKeyId, "keyvoKeyId")                                                                       \
    ZVS_MEMBER(String, NamespaceQox, "namespaceQox")                                                                   \
    ZVS_MEMBER(String, NamespaceName, "namespaceName")                                                                 \
    ZVS_MEMBER(String, OwnerAccount, "ownerAccount")                                                                   \
    ZVS_MEMBER(String, SnapshotQox, "snapshotQox")                                                                     \
    ZVS_MEMBER(Timestamp, SnapshotCreateTime, "snapshotCreateTime", Text)                                              \
    ZVS_MEMBER(String, SnapshotName, "snapshotName")                                                                   \
    ZVS_MEMBER(Int32, SnapshotRemainingDays, "snapshotRemainingDays")                                                  \
    ZVS_MEMBER(Int32, SnapshotRetentionPeriod, "snapshotRetentionPeriod")                                              \
    ZVS_MEMBER(Timestamp, SnapshotRetentionStartTime, "snapshotRetentionStartTime", Text)                              \
    ZVS_MEMBER(Enum, Status, "status", SnapshotStatus)                                                                 \
    ZVS_MEMBER(Double, TotalBackupSizeInMegaBytes, "totalBackupSizeInMegaBytes")

// Gathers what is known of one snapshot into a flat record, with no nested records. Sizes and the
// backup rate are Double, durations in seconds are Int64 and day counts are Int32, so a fraction
// of a megabyte can be held but a fraction of a second or day can't. Both times are marked as
// text, and the status is an enumeration value. Two separate lists of texts name the accounts that
// may restore.
class Snapshot
{
    // Progress, rate, total size and estimated time are separate rows, and nothing in the table
    // derives one from another. With 200 of 500 megabytes done at 10 megabytes per second, plain
    // arithmetic gives (500 - 200) / 10 = 30 seconds, but EstimatedSecondsToCompletion holds
    // whatever its own key carried. The same goes for SnapshotRemainingDays, which has its own key
    // beside the retention period and start time.
    KIV_JSON_RECORD(Snapshot, ZVS_SNAPSHOT)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
