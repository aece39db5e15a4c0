// The results of the operations on one cluster (its description), of resizing, logging, the storage query and
// ModifyLorpConfiguration, and of the descriptions of what a cluster can be set to: database revisions, versions,
// maintenance tracks, node configuration options and orderable options, with the records they hold.
#pragma once

#include "kiv-zelvane/model/Cluster.h"
#include "kiv-zelvane/model/LorpConfiguration.h"
#include "kiv-zelvane/model/ZelvaneModelClasses.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members of each record in reading order.
#define ZV_REVISION_TARGET(ZV_MEMBER, ZV_LIST)                                                                         \
    ZV_MEMBER(String, DatabaseRevision, "DatabaseRevision")                                                            \
    ZV_MEMBER(String, Description, "Description")                                                                      \
    ZV_MEMBER(Timestamp, DatabaseRevisionReleaseDate, "DatabaseRevisionReleaseDate")
// The list entry names, in turn, the kind, the member, the enclosing element, the element of each
// item and the class read from it. Two RevisionTarget elements inside RevisionTargets therefore
// give two RevisionTarget records. DatabaseRevisionReleaseDate here stands beside the current
// revision, while each target carries its own date under the same name.
#define ZV_CLUSTER_DB_REVISION(ZV_MEMBER, ZV_LIST)                                                                     \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(String, CurrentDatabaseRevision, "CurrentDatabaseRevision")                                              \
    ZV_MEMBER(Timestamp, DatabaseRevisionReleaseDate, "DatabaseRevisionReleaseDate")                                   \
    ZV_LIST(Record, RevisionTargets, "RevisionTargets", "RevisionTarget", RevisionTarget)
// ClusterVersion is at once the name of this record, of its item element and of its first member.
// In a versions listing the path to the text is ClusterVersions, ClusterVersion, ClusterVersion:
// the second opens the record and the third holds the string.
#define ZV_CLUSTER_VERSION(ZV_MEMBER, ZV_LIST)                                                                         \
    ZV_MEMBER(String, ClusterVersion, "ClusterVersion") /* the item element holds a child of its own name */           \
    ZV_MEMBER(String, ClusterParameterGroupFamily, "ClusterParameterGroupFamily")                                      \
    ZV_MEMBER(String, Description, "Description")
// A record with a single member, because the operation's name sits in a child element of the item.
// A plain string list such as LogExports takes its text from the item element itself, so the two
// forms can't be swapped.
#define ZV_SUPPORTED_OPERATION(ZV_MEMBER, ZV_LIST) ZV_MEMBER(String, OperationName, "OperationName")
// The first two members match those of ZV_MAINTENANCE_TRACK, but the list differs: a target holds
// operations, not further targets. That ends the nesting, so a track goes only two records deep,
// to UpdateTarget and then SupportedOperation.
#define ZV_UPDATE_TARGET(ZV_MEMBER, ZV_LIST)                                                                           \
    ZV_MEMBER(String, MaintenanceTrackName, "MaintenanceTrackName")                                                    \
    ZV_MEMBER(String, DatabaseVersion, "DatabaseVersion")                                                              \
    ZV_LIST(Record, SupportedOperations, "SupportedOperations", "SupportedOperation", SupportedOperation)
// The outermost of three nested records. Its list names UpdateTarget, whose own list names
// SupportedOperation, which is why ZV_CLUSTER_RECORDS puts them in the order SupportedOperation,
// UpdateTarget, MaintenanceTrack.
#define ZV_MAINTENANCE_TRACK(ZV_MEMBER, ZV_LIST)                                                                       \
    ZV_MEMBER(String, MaintenanceTrackName, "MaintenanceTrackName")                                                    \
    ZV_MEMBER(String, DatabaseVersion, "DatabaseVersion")                                                              \
    ZV_LIST(Record, UpdateTargets, "UpdateTargets", "UpdateTarget", UpdateTarget)
// An Enum member takes a fourth argument, the enumeration type, which the String, Int32 and Double
// members do without. In the last entry the first Mode is the member, the quoted one the element
// and the final one the type, so the type must be visible through the headers included above.
#define ZV_NODE_CONFIGURATION_OPTION(ZV_MEMBER, ZV_LIST)                                                               \
    ZV_MEMBER(String, NodeType, "NodeType")                                                                            \
    ZV_MEMBER(Int32, NumberOfNodes, "NumberOfNodes")                                                                   \
    ZV_MEMBER(Double, EstimatedDiskUtilizationPercent, "EstimatedDiskUtilizationPercent")                              \
    ZV_MEMBER(Enum, Mode, "Mode", Mode)
// Again a one-member record rather than a string list, since the text is in a Name child of each
// SupportedPlatform element.
#define ZV_SUPPORTED_PLATFORM(ZV_MEMBER, ZV_LIST) ZV_MEMBER(String, Name, "Name")
// Both the zone and each of its platforms have a Name element. They stay apart because the
// platform's name is read into the nested SupportedPlatform record and the zone's into this one.
#define ZV_AVAILABILITY_ZONE(ZV_MEMBER, ZV_LIST)                                                                       \
    ZV_MEMBER(String, Name, "Name")                                                                                    \
    ZV_LIST(Record, SupportedPlatforms, "SupportedPlatforms", "SupportedPlatform", SupportedPlatform)
// ClusterVersion is a plain string here, not the ClusterVersion record defined above. The
// platforms lie two lists further in: AvailabilityZones holds AvailabilityZone items, and each of
// those holds SupportedPlatforms with its SupportedPlatform items.
#define ZV_ORDERABLE_CLUSTER_OPTION(ZV_MEMBER, ZV_LIST)                                                                \
    ZV_MEMBER(String, ClusterVersion, "ClusterVersion")                                                                \
    ZV_MEMBER(String, ClusterType, "ClusterType")                                                                      \
    ZV_MEMBER(String, NodeType, "NodeType")                                                                            \
    ZV_LIST(Record, AvailabilityZones, "AvailabilityZones", "AvailabilityZone", AvailabilityZone)

// The members of each result layout in reading order.
#define ZV_CLUSTER_RESULT(ZV_MEMBER, ZV_LIST) ZV_MEMBER(Record, Cluster, "Cluster", Cluster)
// A Record member names its class in the fourth argument, as an Enum member names its type.
// LorpConfiguration, like Cluster, has a header of its own and its reader in ClusterRecords.cpp,
// so neither belongs in ZV_CLUSTER_RECORDS below.
#define ZV_MODIFY_LORP_CONFIGURATION_RESULT(ZV_MEMBER, ZV_LIST)                                                        \
    ZV_MEMBER(Record, LorpConfiguration, "LorpConfiguration", LorpConfiguration)
// Shared by DescribeResizeResult and CancelResizeResult, so a change to a member shows in both.
// The three table lists hold plain strings and so need no record class after the item element
// "member". Sizes and times are Int64: an Int32 would end at 2,147,483,647, which in megabytes is
// about 2.1 petabytes. ProgressInMegaBytes is an amount of data and DataTransferProgressPercent a
// percentage, so one can't stand in for the other.
#define ZV_RESIZE_RESULT(ZV_MEMBER, ZV_LIST)                                                                           \
    ZV_MEMBER(String, TargetNodeType, "TargetNodeType")                                                                \
    ZV_MEMBER(Int32, TargetNumberOfNodes, "TargetNumberOfNodes")                                                       \
    ZV_MEMBER(String, TargetClusterType, "TargetClusterType")                                                          \
    ZV_MEMBER(String, Status, "Status")                                                                                \
    ZV_LIST(String, ImportTablesCompleted, "ImportTablesCompleted", "member")                                          \
    ZV_LIST(String, ImportTablesInProgress, "ImportTablesInProgress", "member")                                        \
    ZV_LIST(String, ImportTablesNotStarted, "ImportTablesNotStarted", "member")                                        \
    ZV_MEMBER(Double, AvgResizeRateInMegaBytesPerSecond, "AvgResizeRateInMegaBytesPerSecond")                          \
    ZV_MEMBER(Int64, TotalResizeDataInMegaBytes, "TotalResizeDataInMegaBytes")                                         \
    ZV_MEMBER(Int64, ProgressInMegaBytes, "ProgressInMegaBytes")                                                       \
    ZV_MEMBER(Int64, ElapsedTimeInSeconds, "ElapsedTimeInSeconds")                                                     \
    ZV_MEMBER(Int64, EstimatedTimeToCompletionInSeconds, "EstimatedTimeToCompletionInSeconds")                         \
    ZV_MEMBER(String, ResizeType, "ResizeType")                                                                        \
    ZV_MEMBER(String, Message, "Message")                                                                              \
    ZV_MEMBER(String, TargetEncryptionType, "TargetEncryptionType") /* a text, not an enumeration */                   \
    ZV_MEMBER(Double, DataTransferProgressPercent, "DataTransferProgressPercent")
// Shared by the results of describing, enabling and disabling logging, so all three carry the same
// members and change together. LogDestinationType is read as an enumeration whose type has the
// same name as the member, while LogExports stays a list of plain strings.
#define ZV_LOGGING_RESULT(ZV_MEMBER, ZV_LIST)                                                                          \
    ZV_MEMBER(Bool, LoggingEnabled, "LoggingEnabled")                                                                  \
    ZV_MEMBER(String, BucketName, "BucketName")                                                                        \
    ZV_MEMBER(String, BlobraKeyPrefix, "BlobraKeyPrefix")                                                              \
    ZV_MEMBER(Timestamp, LastSuccessfulDeliveryTime, "LastSuccessfulDeliveryTime")                                     \
    ZV_MEMBER(Timestamp, LastFailureTime, "LastFailureTime")                                                           \
    ZV_MEMBER(String, LastFailureMessage, "LastFailureMessage")                                                        \
    ZV_MEMBER(Enum, LogDestinationType, "LogDestinationType", LogDestinationType)                                      \
    ZV_LIST(String, LogExports, "LogExports", "member")
// Both totals are Double and can hold a fraction of a megabyte, unlike the Int64 sizes of the
// resize layout. There is no list and no Marker: the whole answer is these two numbers.
#define ZV_DESCRIBE_STORAGE_RESULT(ZV_MEMBER, ZV_LIST)                                                                 \
    ZV_MEMBER(Double, TotalBackupSizeInMegaBytes, "TotalBackupSizeInMegaBytes")                                        \
    ZV_MEMBER(Double, TotalProvisionedStorageInMegaBytes, "TotalProvisionedStorageInMegaBytes")
// Marker is a member of the result itself, next to the list and not inside it. Each
// ClusterDbRevision item brings its own nested list of revision targets.
#define ZV_DESCRIBE_CLUSTER_DB_REVISIONS_RESULT(ZV_MEMBER, ZV_LIST)                                                    \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, ClusterDbRevisions, "ClusterDbRevisions", "ClusterDbRevision", ClusterDbRevision)
// The names differ by one letter: ClusterVersions is the enclosing element and the member,
// ClusterVersion the item element and the record class. Mixing them up would make the layout look
// for an element of the wrong name.
#define ZV_DESCRIBE_CLUSTER_VERSIONS_RESULT(ZV_MEMBER, ZV_LIST)                                                        \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, ClusterVersions, "ClusterVersions", "ClusterVersion", ClusterVersion)
// Here the list comes before Marker, the reverse of the two layouts above. The entries keep
// reading order, so a new member goes at its place in that order and not simply at the end.
#define ZV_DESCRIBE_CLUSTER_TRACKS_RESULT(ZV_MEMBER, ZV_LIST)                                                          \
    ZV_LIST(Record, MaintenanceTracks, "MaintenanceTracks", "MaintenanceTrack", MaintenanceTrack)                      \
    ZV_MEMBER(String, Marker, "Marker")
// The enclosing element ends in "List" instead of being the plural of the item's name, as it is in
// the neighbouring layouts. The quoted name has to match the XML, so it can't be derived from the
// record's name.
#define ZV_DESCRIBE_NODE_CONFIGURATION_OPTIONS_RESULT(ZV_MEMBER, ZV_LIST)                                              \
    ZV_LIST(Record, NodeConfigurationOptionList, "NodeConfigurationOptionList", "NodeConfigurationOption",             \
            NodeConfigurationOption)                                                                                   \
    ZV_MEMBER(String, Marker, "Marker")
// The deepest layout in this header: from the result, an option, a zone and a platform are each
// reached through a list of their own, so three record classes are in play below the result.
#define ZV_DESCRIBE_ORDERABLE_CLUSTER_OPTIONS_RESULT(ZV_MEMBER, ZV_LIST)                                               \
    ZV_LIST(Record, OrderableClusterOptions, "OrderableClusterOptions", "OrderableClusterOption",                      \
            OrderableClusterOption)                                                                                    \
    ZV_MEMBER(String, Marker, "Marker")

// The classes of this family: records (nested ones first), then results.
#define ZV_CLUSTER_RECORDS(RECORD)                                                                                     \
    RECORD(RevisionTarget, ZV_REVISION_TARGET)                                                                         \
    RECORD(ClusterDbRevision, ZV_CLUSTER_DB_REVISION)                                                                  \
    RECORD(ClusterVersion, ZV_CLUSTER_VERSION)                                                                         \
    RECORD(SupportedOperation, ZV_SUPPORTED_OPERATION)                                                                 \
    RECORD(UpdateTarget, ZV_UPDATE_TARGET)                                                                             \
    RECORD(MaintenanceTrack, ZV_MAINTENANCE_TRACK)                                                                     \
    RECORD(NodeConfigurationOption, ZV_NODE_CONFIGURATION_OPTION)                                                      \
    RECORD(SupportedPlatform, ZV_SUPPORTED_PLATFORM)                                                                   \
    RECORD(AvailabilityZone, ZV_AVAILABILITY_ZONE)                                                                     \
    RECORD(OrderableClusterOption, ZV_ORDERABLE_CLUSTER_OPTION)
// Each entry makes a distinct class, even where the layout is the same: the first sixteen all use
// ZV_CLUSTER_RESULT and hold one Cluster. ResizeClusterResult is among them, whereas
// DescribeResizeResult and CancelResizeResult use the resize layout. A new result needs one entry
// here, since both the classes below and the readers in ClusterResults.cpp are made from this
// list. Changing a shared layout changes every result that names it.
#define ZV_CLUSTER_RESULTS(RESULT)                                                                                     \
    RESULT(CreateClusterResult, ZV_CLUSTER_RESULT)                                                                     \
    RESULT(DeleteClusterResult, ZV_CLUSTER_RESULT)                                                                     \
    RESULT(DisableSnapshotCopyResult, ZV_CLUSTER_RESULT)                                                               \
    RESULT(EnableSnapshotCopyResult, ZV_CLUSTER_RESULT)                                                                \
    RESULT(FailoverPrimaryComputeResult, ZV_CLUSTER_RESULT)                                                            \
    RESULT(ModifyClusterDbRevisionResult, ZV_CLUSTER_RESULT)                                                           \
    RESULT(ModifyClusterKelmRolesResult, ZV_CLUSTER_RESULT)                                                            \
    RESULT(ModifyClusterMaintenanceResult, ZV_CLUSTER_RESULT)                                                          \
    RESULT(ModifyClusterResult, ZV_CLUSTER_RESULT)                                                                     \
    RESULT(ModifySnapshotCopyRetentionPeriodResult, ZV_CLUSTER_RESULT)                                                 \
    RESULT(PauseClusterResult, ZV_CLUSTER_RESULT)                                                                      \
    RESULT(RebootClusterResult, ZV_CLUSTER_RESULT)                                                                     \
    RESULT(ResizeClusterResult, ZV_CLUSTER_RESULT)                                                                     \
    RESULT(RestoreFromClusterSnapshotResult, ZV_CLUSTER_RESULT)                                                        \
    RESULT(ResumeClusterResult, ZV_CLUSTER_RESULT)                                                                     \
    RESULT(RotateEncryptionKeyResult, ZV_CLUSTER_RESULT)                                                               \
    RESULT(ModifyLorpConfigurationResult, ZV_MODIFY_LORP_CONFIGURATION_RESULT)                                         \
    RESULT(DescribeResizeResult, ZV_RESIZE_RESULT)                                                                     \
    RESULT(CancelResizeResult, ZV_RESIZE_RESULT)                                                                       \
    RESULT(DescribeLoggingStatusResult, ZV_LOGGING_RESULT)                                                             \
    RESULT(EnableLoggingResult, ZV_LOGGING_RESULT)                                                                     \
    RESULT(DisableLoggingResult, ZV_LOGGING_RESULT)                                                                    \
    RESULT(DescribeStorageResult, ZV_DESCRIBE_STORAGE_RESULT)                                                          \
    RESULT(DescribeClusterDbRevisionsResult, ZV_DESCRIBE_CLUSTER_DB_REVISIONS_RESULT)                                  \
    RESULT(DescribeClusterVersionsResult, ZV_DESCRIBE_CLUSTER_VERSIONS_RESULT)                                         \
    RESULT(DescribeClusterTracksResult, ZV_DESCRIBE_CLUSTER_TRACKS_RESULT)                                             \
    RESULT(DescribeNodeConfigurationOptionsResult, ZV_DESCRIBE_NODE_CONFIGURATION_OPTIONS_RESULT)                      \
    RESULT(DescribeOrderableClusterOptionsResult, ZV_DESCRIBE_ORDERABLE_CLUSTER_OPTIONS_RESULT)

// Passing a macro's name to a list applies that macro to each entry, so the first line starts with
// ZV_RECORD_CLASS(RevisionTarget, ZV_REVISION_TARGET) and goes on for ten records. The records
// must come before the results, whose layouts name them: DescribeClusterVersionsResult, for one,
// lists ClusterVersion. ClusterResults.cpp expands the same two lists with the reader macros,
// which keeps classes and readers in step.
ZV_CLUSTER_RECORDS(ZV_RECORD_CLASS)
ZV_CLUSTER_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
