// The results of the operations on cluster snapshots (create, copy, delete, modify, describe, the batch operations
// and restore access), snapshot copy grants, snapshot schedules and the restore of single tables, with the records
// they hold.
#pragma once

#include "kiv-zelvane/model/Tag.h"
#include "kiv-zelvane/model/ZelvaneModelClasses.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members of each record in reading order.
#define ZV_ACCOUNT_WITH_RESTORE_ACCESS(ZV_MEMBER, ZV_LIST)                                                             \
    ZV_MEMBER(String, AccountId, "AccountId")                                                                          \
    ZV_MEMBER(String, AccountAlias, "AccountAlias")
// Each row gives a value kind, a member name and the element text. A list row adds the item's
// element text and, for records, the item class. The list is expanded once for the class and once
// for its reader, so a row added here reaches both. Notes between rows must use block comments: a
// line comment would run over the trailing backslash and swallow every row after it. NodeType is
// the text of a direct child and also of the items in RestorableNodeTypes, so a snapshot with one
// direct NodeType and two restorable ones fills the member once and the list twice.
#define ZV_SNAPSHOT(ZV_MEMBER, ZV_LIST)                                                                                \
    ZV_MEMBER(String, SnapshotIdentifier, "SnapshotIdentifier")                                                        \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(Timestamp, SnapshotCreateTime, "SnapshotCreateTime")                                                     \
    ZV_MEMBER(String, Status, "Status")                                                                                \
    ZV_MEMBER(Int32, Port, "Port")                                                                                     \
    ZV_MEMBER(String, AvailabilityZone, "AvailabilityZone")                                                            \
    ZV_MEMBER(Timestamp, ClusterCreateTime, "ClusterCreateTime")                                                       \
    ZV_MEMBER(String, MasterUsername, "MasterUsername")                                                                \
    ZV_MEMBER(String, ClusterVersion, "ClusterVersion")                                                                \
    ZV_MEMBER(String, EngineFullVersion, "EngineFullVersion")                                                          \
    ZV_MEMBER(String, SnapshotType, "SnapshotType")                                                                    \
    ZV_MEMBER(String, NodeType, "NodeType") /* the direct child only, never an item of RestorableNodeTypes */          \
    ZV_MEMBER(Int32, NumberOfNodes, "NumberOfNodes")                                                                   \
    ZV_MEMBER(String, DBName, "DBName")                                                                                \
    ZV_MEMBER(String, VpcId, "VpcId")                                                                                  \
    ZV_MEMBER(Bool, Encrypted, "Encrypted")                                                                            \
    ZV_MEMBER(String, KeyvoKeyId, "KeyvoKeyId")                                                                        \
    ZV_MEMBER(Bool, EncryptedWithHSM, "EncryptedWithHSM")                                                              \
    ZV_LIST(Record, AccountsWithRestoreAccess, "AccountsWithRestoreAccess", "AccountWithRestoreAccess",                \
            AccountWithRestoreAccess)                                                                                  \
    ZV_MEMBER(String, OwnerAccount, "OwnerAccount")                                                                    \
    ZV_MEMBER(Double, TotalBackupSizeInMegaBytes, "TotalBackupSizeInMegaBytes")                                        \
    ZV_MEMBER(Double, ActualIncrementalBackupSizeInMegaBytes, "ActualIncrementalBackupSizeInMegaBytes")                \
    ZV_MEMBER(Double, BackupProgressInMegaBytes, "BackupProgressInMegaBytes")                                          \
    ZV_MEMBER(Double, CurrentBackupRateInMegaBytesPerSecond, "CurrentBackupRateInMegaBytesPerSecond")                  \
    ZV_MEMBER(Int64, EstimatedSecondsToCompletion, "EstimatedSecondsToCompletion")                                     \
    ZV_MEMBER(Int64, ElapsedTimeInSeconds, "ElapsedTimeInSeconds")                                                     \
    ZV_MEMBER(String, SourceRegion, "SourceRegion")                                                                    \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)                                                                          \
    ZV_LIST(String, RestorableNodeTypes, "RestorableNodeTypes", "NodeType")                                            \
    ZV_MEMBER(Bool, EnhancedVpcRouting, "EnhancedVpcRouting")                                                          \
    ZV_MEMBER(String, MaintenanceTrackName, "MaintenanceTrackName")                                                    \
    ZV_MEMBER(Int32, ManualSnapshotRetentionPeriod, "ManualSnapshotRetentionPeriod")                                   \
    ZV_MEMBER(Int32, ManualSnapshotRemainingDays, "ManualSnapshotRemainingDays")                                       \
    ZV_MEMBER(Timestamp, SnapshotRetentionStartTime, "SnapshotRetentionStartTime")                                     \
    ZV_MEMBER(String, MasterPasswordSecretQox, "MasterPasswordSecretQox")                                              \
    ZV_MEMBER(String, MasterPasswordSecretKeyvoKeyId, "MasterPasswordSecretKeyvoKeyId")                                \
    ZV_MEMBER(String, SnapshotQox, "SnapshotQox")
// The item record of Errors in the batch results. FailureCode is read as a String and not as an
// Enum, so a code keeps its exact text and needs no row in the enumeration table.
// SnapshotIdentifier and SnapshotClusterIdentifier together tell a caller which of the snapshots
// in the batch the failure belongs to.
#define ZV_SNAPSHOT_ERROR_MESSAGE(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, SnapshotIdentifier, "SnapshotIdentifier")                                                        \
    ZV_MEMBER(String, SnapshotClusterIdentifier, "SnapshotClusterIdentifier")                                          \
    ZV_MEMBER(String, FailureCode, "FailureCode")                                                                      \
    ZV_MEMBER(String, FailureReason, "FailureReason")
// This record is used twice: as the single member of CreateSnapshotCopyGrantResult and as the list
// item of DescribeSnapshotCopyGrantsResult, so a changed row changes both answers. Tag has no row
// in ZV_SNAPSHOT_RECORDS because it is a class of its own header, which this one includes.
#define ZV_SNAPSHOT_COPY_GRANT(ZV_MEMBER, ZV_LIST)                                                                     \
    ZV_MEMBER(String, SnapshotCopyGrantName, "SnapshotCopyGrantName")                                                  \
    ZV_MEMBER(String, KeyvoKeyId, "KeyvoKeyId")                                                                        \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)
// An Enum row carries the enumeration type as its last argument, here ScheduleState, which differs
// from the member name and the element text. A text outside that enumeration's table is not an
// error but may come back as a hash value, so a switch over the state needs a default branch.
// SnapshotSchedule holds a list of this record, which is why its row must stand before that one in
// ZV_SNAPSHOT_RECORDS.
#define ZV_CLUSTER_ASSOCIATED_TO_SCHEDULE(ZV_MEMBER, ZV_LIST)                                                          \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(Enum, ScheduleAssociationState, "ScheduleAssociationState", ScheduleState)
// A snapshot schedule, and the results of creating and changing one.
#define ZV_SNAPSHOT_SCHEDULE(ZV_MEMBER, ZV_LIST)                                                                       \
    ZV_LIST(String, ScheduleDefinitions, "ScheduleDefinitions", "ScheduleDefinition")                                  \
    ZV_MEMBER(String, ScheduleIdentifier, "ScheduleIdentifier")                                                        \
    ZV_MEMBER(String, ScheduleDescription, "ScheduleDescription")                                                      \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)                                                                          \
    ZV_LIST(Timestamp, NextInvocations, "NextInvocations", "SnapshotTime")                                             \
    ZV_MEMBER(Int32, AssociatedClusterCount, "AssociatedClusterCount")                                                 \
    ZV_LIST(Record, AssociatedClusters, "AssociatedClusters", "ClusterAssociatedToSchedule",                           \
            ClusterAssociatedToSchedule)
// Status is an Enum of TableRestoreStatusType here, while the Status of a snapshot is a plain
// String, so the two cannot be compared directly. The two megabyte counts are Int64, unlike the
// Double sizes of a snapshot: a ratio needs a conversion first, since 50 / 200 in whole numbers is
// 0. The source table is named by three members, and NewTableName completes the target's database
// and schema in the same way.
#define ZV_TABLE_RESTORE_STATUS(ZV_MEMBER, ZV_LIST)                                                                    \
    ZV_MEMBER(String, TableRestoreRequestId, "TableRestoreRequestId")                                                  \
    ZV_MEMBER(Enum, Status, "Status", TableRestoreStatusType)                                                          \
    ZV_MEMBER(String, Message, "Message")                                                                              \
    ZV_MEMBER(Timestamp, RequestTime, "RequestTime")                                                                   \
    ZV_MEMBER(Int64, ProgressInMegaBytes, "ProgressInMegaBytes")                                                       \
    ZV_MEMBER(Int64, TotalDataInMegaBytes, "TotalDataInMegaBytes")                                                     \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(String, SnapshotIdentifier, "SnapshotIdentifier")                                                        \
    ZV_MEMBER(String, SourceDatabaseName, "SourceDatabaseName")                                                        \
    ZV_MEMBER(String, SourceSchemaName, "SourceSchemaName")                                                            \
    ZV_MEMBER(String, SourceTableName, "SourceTableName")                                                              \
    ZV_MEMBER(String, TargetDatabaseName, "TargetDatabaseName")                                                        \
    ZV_MEMBER(String, TargetSchemaName, "TargetSchemaName")                                                            \
    ZV_MEMBER(String, NewTableName, "NewTableName")

// The members of each result layout in reading order.
#define ZV_SNAPSHOT_RESULT(ZV_MEMBER, ZV_LIST) ZV_MEMBER(Record, Snapshot, "Snapshot", Snapshot)
// Shared by the batch delete and batch modify results, so a change here alters both. In the
// Resources row the first String is the value kind, and the quoted one at the end is the element
// text of an item. Resources and Errors are independent lists and one answer can fill both, so a
// caller has to look at Errors even when Resources is not empty.
#define ZV_BATCH_SNAPSHOTS_RESULT(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_LIST(String, Resources, "Resources", "String")                                                                  \
    ZV_LIST(Record, Errors, "Errors", "SnapshotErrorMessage", SnapshotErrorMessage)
// The grant is nested one level down as a record, unlike the schedule results, whose members sit
// directly in the result. The three equal names in the row are separate things: the member, its
// element text and the record class.
#define ZV_CREATE_SNAPSHOT_COPY_GRANT_RESULT(ZV_MEMBER, ZV_LIST)                                                       \
    ZV_MEMBER(Record, SnapshotCopyGrant, "SnapshotCopyGrant", SnapshotCopyGrant)
// Holds the same TableRestoreStatus record that DescribeTableRestoreStatusResult lists, so code
// that handles the first answer can also handle later ones and match them by
// TableRestoreRequestId.
#define ZV_RESTORE_TABLE_FROM_CLUSTER_SNAPSHOT_RESULT(ZV_MEMBER, ZV_LIST)                                              \
    ZV_MEMBER(Record, TableRestoreStatus, "TableRestoreStatus", TableRestoreStatus)
// Marker is read before the list here and in the copy grant layout, but after it in the schedule
// and table restore layouts. The rows follow the reading order of each answer, so they should not
// be rearranged just to look alike. The list row names the outer element Snapshots first and then
// the element of one item, Snapshot.
#define ZV_DESCRIBE_CLUSTER_SNAPSHOTS_RESULT(ZV_MEMBER, ZV_LIST)                                                       \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, Snapshots, "Snapshots", "Snapshot", Snapshot)
// The items are full SnapshotCopyGrant records, tags included, of the same class that the create
// result holds. The record list therefore has to be expanded before this result class is declared.
#define ZV_DESCRIBE_SNAPSHOT_COPY_GRANTS_RESULT(ZV_MEMBER, ZV_LIST)                                                    \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, SnapshotCopyGrants, "SnapshotCopyGrants", "SnapshotCopyGrant", SnapshotCopyGrant)
// Each item is a SnapshotSchedule, built from the member list that the create and modify schedule
// results also use. The three classes have the same members but remain distinct types, so a helper
// written for one of them does not accept another unless it is a template.
#define ZV_DESCRIBE_SNAPSHOT_SCHEDULES_RESULT(ZV_MEMBER, ZV_LIST)                                                      \
    ZV_LIST(Record, SnapshotSchedules, "SnapshotSchedules", "SnapshotSchedule", SnapshotSchedule)                      \
    ZV_MEMBER(String, Marker, "Marker")
// The outer element is TableRestoreStatusDetails and each item is TableRestoreStatus, so the item
// text cannot be derived from the list's name and both have to be spelled out. The restore state
// itself lies one level deeper, in the Status member of each item.
#define ZV_DESCRIBE_TABLE_RESTORE_STATUS_RESULT(ZV_MEMBER, ZV_LIST)                                                    \
    ZV_LIST(Record, TableRestoreStatusDetails, "TableRestoreStatusDetails", "TableRestoreStatus", TableRestoreStatus)  \
    ZV_MEMBER(String, Marker, "Marker")

// The classes of this family: records (nested ones first), then results.
#define ZV_SNAPSHOT_RECORDS(RECORD)                                                                                    \
    RECORD(AccountWithRestoreAccess, ZV_ACCOUNT_WITH_RESTORE_ACCESS)                                                   \
    RECORD(Snapshot, ZV_SNAPSHOT)                                                                                      \
    RECORD(SnapshotErrorMessage, ZV_SNAPSHOT_ERROR_MESSAGE)                                                            \
    RECORD(SnapshotCopyGrant, ZV_SNAPSHOT_COPY_GRANT)                                                                  \
    RECORD(ClusterAssociatedToSchedule, ZV_CLUSTER_ASSOCIATED_TO_SCHEDULE)                                             \
    RECORD(SnapshotSchedule, ZV_SNAPSHOT_SCHEDULE)                                                                     \
    RECORD(TableRestoreStatus, ZV_TABLE_RESTORE_STATUS)
// Sixteen result classes are built over nine member lists: the first six rows share
// ZV_SNAPSHOT_RESULT, two share the batch layout and two use the schedule's own list. A row added
// to a shared list therefore appears in every class over it; an answer that starts to differ needs
// a list of its own. The class name is more than a C++ name, because the reader uses it as the
// result's element and in its debug tag. Renaming CopyClusterSnapshotResult, for example, would
// make its reader look for another element.
#define ZV_SNAPSHOT_RESULTS(RESULT)                                                                                    \
    RESULT(AuthorizeSnapshotAccessResult, ZV_SNAPSHOT_RESULT)                                                          \
    RESULT(CopyClusterSnapshotResult, ZV_SNAPSHOT_RESULT)                                                              \
    RESULT(CreateClusterSnapshotResult, ZV_SNAPSHOT_RESULT)                                                            \
    RESULT(DeleteClusterSnapshotResult, ZV_SNAPSHOT_RESULT)                                                            \
    RESULT(ModifyClusterSnapshotResult, ZV_SNAPSHOT_RESULT)                                                            \
    RESULT(RevokeSnapshotAccessResult, ZV_SNAPSHOT_RESULT)                                                             \
    RESULT(BatchDeleteClusterSnapshotsResult, ZV_BATCH_SNAPSHOTS_RESULT)                                               \
    RESULT(BatchModifyClusterSnapshotsResult, ZV_BATCH_SNAPSHOTS_RESULT)                                               \
    RESULT(CreateSnapshotScheduleResult, ZV_SNAPSHOT_SCHEDULE)                                                         \
    RESULT(ModifySnapshotScheduleResult, ZV_SNAPSHOT_SCHEDULE)                                                         \
    RESULT(CreateSnapshotCopyGrantResult, ZV_CREATE_SNAPSHOT_COPY_GRANT_RESULT)                                        \
    RESULT(RestoreTableFromClusterSnapshotResult, ZV_RESTORE_TABLE_FROM_CLUSTER_SNAPSHOT_RESULT)                       \
    RESULT(DescribeClusterSnapshotsResult, ZV_DESCRIBE_CLUSTER_SNAPSHOTS_RESULT)                                       \
    RESULT(DescribeSnapshotCopyGrantsResult, ZV_DESCRIBE_SNAPSHOT_COPY_GRANTS_RESULT)                                  \
    RESULT(DescribeSnapshotSchedulesResult, ZV_DESCRIBE_SNAPSHOT_SCHEDULES_RESULT)                                     \
    RESULT(DescribeTableRestoreStatusResult, ZV_DESCRIBE_TABLE_RESTORE_STATUS_RESULT)

// Here the rows become classes: RECORD(Snapshot, ZV_SNAPSHOT) turns into class Snapshot with
// KIV_XML_RECORD(Snapshot, ZV_SNAPSHOT) as its body. Records are expanded before results because
// the results hold them as members. The member lists have to be defined above this point, since a
// macro is looked up where it is expanded. SnapshotResults.cpp expands the same two tables with
// the reader macros, so one new row yields both the class and its reader, and neither source needs
// a separate entry. No semicolons follow because ZV_RECORD_CLASS and ZV_RESULT_CLASS already end
// with one.
ZV_SNAPSHOT_RECORDS(ZV_RECORD_CLASS)
ZV_SNAPSHOT_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
