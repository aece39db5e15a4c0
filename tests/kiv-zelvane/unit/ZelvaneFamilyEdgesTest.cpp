// The edge cases of each family of management results, one table per family: the odd element names, the kinds one
// name takes in different classes, the flags of empty wrappers, nested lists, and the enumerations' exact texts.
#include "kiv-zelvane/ResultReaders.h"

#include "kiv-sdk-core/utils/HashingUtils.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZelvaneTest;

namespace ZelvaneFamilyEdgesTestHelpers
{
std::string HashOf(const char* text)
{
    return std::to_string(Kiv::Utils::HashingUtils::HashString(text));
}
} // namespace ZelvaneFamilyEdgesTestHelpers

using namespace ZelvaneFamilyEdgesTestHelpers;

TEST(ZelvaneFamilyEdges, ClusterResults)
{
    const std::string metadata = "<ResponseMetadata><RequestId>r</RequestId></ResponseMetadata>";
    ExpectEdgeRows({
        {"the result element as the root",
         "RebootClusterResult",
         "<RebootClusterResult><Cluster><ClusterIdentifier>c</ClusterIdentifier></Cluster></RebootClusterResult>",
         {"Cluster.ClusterIdentifier = \"c\" set"},
         {},
         Whole},
        {"the answer of another operation: a new Cluster, the root's request id",
         "RebootClusterResult",
         "<X><PauseClusterResult><Cluster><ClusterIdentifier>c</ClusterIdentifier></Cluster></PauseClusterResult>" +
             metadata + "</X>",
         {"Cluster.ClusterIdentifier = \"\" unset", "ResponseMetadata.RequestId = \"r\" set"},
         {},
         Whole},
        {"no Cluster child: the Cluster's flags down",
         "CreateClusterResult",
         "<Other><ClusterIdentifier>c</ClusterIdentifier></Other>",
         {"Cluster.ClusterIdentifier = \"\" unset", "Cluster.Endpoint = {} unset", "Cluster.Tags = [0] unset"}},
        {"32 and 64 bits, a fractional storage size",
         "DescribeResizeResult",
         "<TargetNumberOfNodes> 4 </TargetNumberOfNodes><TotalResizeDataInMegaBytes>5000000000"
         "</TotalResizeDataInMegaBytes>",
         {"TargetNumberOfNodes = 4", "TotalResizeDataInMegaBytes = 5000000000"}},
        {"storage in fractional megabytes",
         "DescribeStorageResult",
         "<TotalBackupSizeInMegaBytes>1234.5</TotalBackupSizeInMegaBytes>",
         {"TotalBackupSizeInMegaBytes = 1234.5", "TotalProvisionedStorageInMegaBytes = 0"}},
        {"the import tables as printed, an empty wrapper gives an empty list",
         "CancelResizeResult",
         "<ImportTablesCompleted><member>t1</member><member> t&amp;2 </member><member>t3</member>"
         "</ImportTablesCompleted><ImportTablesInProgress/>",
         {"ImportTablesCompleted = [3]", "ImportTablesCompleted[1] = \" t&amp;2 \"", "ImportTablesInProgress = [0]"}},
        {"log destinations: skylog",
         "EnableLoggingResult",
         "<LogDestinationType>skylog</LogDestinationType>",
         {"LogDestinationType = 2 \"skylog\""}},
        {"log destinations: blobra between spaces",
         "DisableLoggingResult",
         "<LogDestinationType> blobra </LogDestinationType>",
         {"LogDestinationType = 1 \"blobra\""}},
        {"log destinations: a capital letter matches nothing",
         "DescribeLoggingStatusResult",
         "<LogDestinationType>Skylog</LogDestinationType>",
         {"LogDestinationType = " + HashOf("Skylog") + " \"\""},
         {},
         SdkStarted},
        {"modes: high-performance, not high_performance",
         "DescribeNodeConfigurationOptionsResult",
         "<NodeConfigurationOptionList><NodeConfigurationOption><Mode>high-performance</Mode>"
         "</NodeConfigurationOption><NodeConfigurationOption><Mode>high_performance</Mode></NodeConfigurationOption>"
         "</NodeConfigurationOptionList>",
         {"NodeConfigurationOptionList[0].Mode = 2 \"high-performance\" set",
          "NodeConfigurationOptionList[1].Mode = 0 \"\" set"}},
        {"a version item's own ClusterVersion child; an item without it",
         "DescribeClusterVersionsResult",
         "<ClusterVersions><ClusterVersion><ClusterVersion>1.0</ClusterVersion></ClusterVersion><ClusterVersion>"
         "<Description>d</Description></ClusterVersion></ClusterVersions>",
         {"ClusterVersions[0].ClusterVersion = \"1.0\" set", "ClusterVersions[1].ClusterVersion = \"\" unset",
          "ClusterVersions[1].Description = \"d\" set"}},
        {"tracks: the marker before the list, the first of two markers",
         "DescribeClusterTracksResult",
         "<Marker>m1</Marker><Marker>m2</Marker><MaintenanceTracks><MaintenanceTrack><MaintenanceTrackName>t"
         "</MaintenanceTrackName></MaintenanceTrack></MaintenanceTracks>",
         {"Marker = \"m1\"", "MaintenanceTracks[0].MaintenanceTrackName = \"t\" set"}},
        {"three levels: two update targets, with two and with no supported operations",
         "DescribeClusterTracksResult",
         "<MaintenanceTracks><MaintenanceTrack><UpdateTargets><UpdateTarget><SupportedOperations>"
         "<SupportedOperation><OperationName>a</OperationName></SupportedOperation><SupportedOperation>"
         "<OperationName>b</OperationName></SupportedOperation></SupportedOperations></UpdateTarget><UpdateTarget/>"
         "</UpdateTargets></MaintenanceTrack></MaintenanceTracks>",
         {"MaintenanceTracks[0].UpdateTargets = [2] set",
          "MaintenanceTracks[0].UpdateTargets[0].SupportedOperations = [2] set",
          "MaintenanceTracks[0].UpdateTargets[0].SupportedOperations[1].OperationName = \"b\" set",
          "MaintenanceTracks[0].UpdateTargets[1].SupportedOperations = [0] unset"}},
        {"platforms: an empty wrapper raises the flag, a missing one does not",
         "DescribeOrderableClusterOptionsResult",
         "<OrderableClusterOptions><OrderableClusterOption><AvailabilityZones><AvailabilityZone><Name>z1</Name>"
         "<SupportedPlatforms/></AvailabilityZone><AvailabilityZone><Name>z2</Name></AvailabilityZone>"
         "</AvailabilityZones></OrderableClusterOption></OrderableClusterOptions>",
         {"OrderableClusterOptions[0].AvailabilityZones[0].SupportedPlatforms = [0] set",
          "OrderableClusterOptions[0].AvailabilityZones[1].SupportedPlatforms = [0] unset"}},
        {"the Lorp configuration of its result",
         "ModifyLorpConfigurationResult",
         "<LorpConfiguration><LorpStatus>applying</LorpStatus></LorpConfiguration>",
         {"LorpConfiguration.LorpStatus = 3 \"applying\" set",
          "LorpConfiguration.LorpConfigurationStatus = 0 \"\" unset"}},
    });
}

TEST(ZelvaneFamilyEdges, ClusterGroupResults)
{
    ExpectEdgeRows({
        {"the result element as the root",
         "CreateClusterSecurityGroupResult",
         "<CreateClusterSecurityGroupResult><ClusterSecurityGroup><ClusterSecurityGroupName>g"
         "</ClusterSecurityGroupName></ClusterSecurityGroup></CreateClusterSecurityGroupResult>",
         {"ClusterSecurityGroup.ClusterSecurityGroupName = \"g\" set"},
         {},
         Whole},
        {"no result element: members new, the request id read",
         "CreateClusterSecurityGroupResult",
         "<X><ResponseMetadata><RequestId>r</RequestId></ResponseMetadata></X>",
         {"ResponseMetadata.RequestId = \"r\" set", "ClusterSecurityGroup.ClusterSecurityGroupName = \"\" unset",
          "ClusterSecurityGroup.IPRanges = [0] unset"},
         {},
         Whole},
        {"IP ranges: an empty wrapper raises the flag; two Hostix groups each with their tags",
         "RevokeClusterSecurityGroupIngressResult",
         "<ClusterSecurityGroup><IPRanges/><HostixSecurityGroups><HostixSecurityGroup><Tags><Tag><Key>a</Key></Tag>"
         "</Tags></HostixSecurityGroup><HostixSecurityGroup><Tags><Tag><Key>b</Key></Tag><Tag><Key>c</Key></Tag>"
         "</Tags></HostixSecurityGroup></HostixSecurityGroups></ClusterSecurityGroup>",
         {"ClusterSecurityGroup.IPRanges = [0] set", "ClusterSecurityGroup.Tags = [0] unset",
          "ClusterSecurityGroup.HostixSecurityGroups[0].Tags = [1] set",
          "ClusterSecurityGroup.HostixSecurityGroups[1].Tags = [2] set",
          "ClusterSecurityGroup.HostixSecurityGroups[1].Tags[1].Key = \"c\" set"}},
        {"apply types: dynamic between spaces; a capital Static matches nothing; IsModifiable absent",
         "DescribeClusterParametersResult",
         "<Parameters><Parameter><ApplyType> dynamic </ApplyType></Parameter><Parameter><ApplyType>Static</ApplyType>"
         "</Parameter></Parameters>",
         {"Parameters[0].ApplyType = 2 \"dynamic\" set", "Parameters[1].ApplyType = " + HashOf("Static") + " \"\" set",
          "Parameters[0].IsModifiable = false unset"},
         {},
         SdkStarted},
        {"IP address types: item elements only, in order",
         "CreateClusterSubnetGroupResult",
         "<ClusterSubnetGroup><SupportedClusterIpAddressTypes><item>ipv4</item><member>x</member><item>dualstack</item>"
         "<item>ipv6</item></SupportedClusterIpAddressTypes></ClusterSubnetGroup>",
         {"ClusterSubnetGroup.SupportedClusterIpAddressTypes = [3] set",
          "ClusterSubnetGroup.SupportedClusterIpAddressTypes[1] = \"dualstack\""},
         {"\"x\""}},
        {"parameters: the marker before the list reads both",
         "DescribeClusterParametersResult",
         "<Marker>m</Marker><Parameters><Parameter><ParameterName>p</ParameterName></Parameter></Parameters>",
         {"Marker = \"m\"", "Parameters[0].ParameterName = \"p\" set"}},
        {"a subnet without its availability zone; the zone read by its own reader",
         "ModifyClusterSubnetGroupResult",
         "<ClusterSubnetGroup><Subnets><Subnet><SubnetIdentifier>s1</SubnetIdentifier></Subnet><Subnet>"
         "<SubnetAvailabilityZone><Name>z</Name><SupportedPlatforms><SupportedPlatform><Name>p</Name>"
         "</SupportedPlatform></SupportedPlatforms></SubnetAvailabilityZone></Subnet></Subnets></ClusterSubnetGroup>",
         {"ClusterSubnetGroup.Subnets[0].SubnetAvailabilityZone = {} unset",
          "ClusterSubnetGroup.Subnets[1].SubnetAvailabilityZone = {} set",
          "ClusterSubnetGroup.Subnets[1].SubnetAvailabilityZone.SupportedPlatforms[0].Name = \"p\" set"}},
        {"default parameters carry their own marker; an empty parameter list is set",
         "DescribeDefaultClusterParametersResult",
         "<Marker>not "
         "read</Marker><DefaultClusterParameters><Marker>m</Marker><Parameters/></DefaultClusterParameters>",
         {"DefaultClusterParameters.Marker = \"m\" set", "DefaultClusterParameters.Parameters = [0] set",
          "DefaultClusterParameters.ParameterGroupFamily = \"\" unset"},
         {"not read"}},
        {"a group's name and status",
         "ResetClusterParameterGroupResult",
         "<ParameterGroupName>g</ParameterGroupName><ParameterGroupStatus> in-sync </ParameterGroupStatus>",
         {"ParameterGroupName = \"g\"", "ParameterGroupStatus = \" in-sync \""}},
    });
}

TEST(ZelvaneFamilyEdges, SnapshotResults)
{
    ExpectEdgeRows({
        {"three snapshots in order; a member only the first has",
         "DescribeClusterSnapshotsResult",
         "<Snapshots><Snapshot><SnapshotIdentifier>s1</SnapshotIdentifier><VpcId>v</VpcId></Snapshot><Snapshot>"
         "<SnapshotIdentifier>s2</SnapshotIdentifier></Snapshot><Snapshot><SnapshotIdentifier>s3</SnapshotIdentifier>"
         "</Snapshot></Snapshots>",
         {"Snapshots = [3]", "Snapshots[2].SnapshotIdentifier = \"s3\" set", "Snapshots[0].VpcId = \"v\" set",
          "Snapshots[1].VpcId = \"\" unset", "Snapshots[2].VpcId = \"\" unset"}},
        {"NodeType items of RestorableNodeTypes never fill the NodeType member",
         "CopyClusterSnapshotResult",
         "<Snapshot><RestorableNodeTypes><NodeType>n1</NodeType><NodeType>n2</NodeType></RestorableNodeTypes>"
         "</Snapshot>",
         {"Snapshot.NodeType = \"\" unset", "Snapshot.RestorableNodeTypes = [2] set",
          "Snapshot.RestorableNodeTypes[1] = \"n2\""}},
        {"64 bits, a port between spaces, a fractional size",
         "CreateClusterSnapshotResult",
         "<Snapshot><EstimatedSecondsToCompletion>5000000000</EstimatedSecondsToCompletion><Port> 5439 </Port>"
         "<TotalBackupSizeInMegaBytes>1024.5</TotalBackupSizeInMegaBytes></Snapshot>",
         {"Snapshot.EstimatedSecondsToCompletion = 5000000000 set", "Snapshot.Port = 5439 set",
          "Snapshot.TotalBackupSizeInMegaBytes = 1024.5 set"}},
        {"schedule states: ACTIVE between spaces; Active matches nothing, with and without the overflow store",
         "DescribeSnapshotSchedulesResult",
         "<SnapshotSchedules><SnapshotSchedule><AssociatedClusters><ClusterAssociatedToSchedule>"
         "<ScheduleAssociationState> ACTIVE </ScheduleAssociationState></ClusterAssociatedToSchedule>"
         "<ClusterAssociatedToSchedule><ScheduleAssociationState>Active</ScheduleAssociationState>"
         "</ClusterAssociatedToSchedule></AssociatedClusters></SnapshotSchedule></SnapshotSchedules>",
         {"SnapshotSchedules[0].AssociatedClusters[0].ScheduleAssociationState = 2 \"ACTIVE\" set",
          "SnapshotSchedules[0].AssociatedClusters[1].ScheduleAssociationState = 0 \"\" set"}},
        {"the same with the overflow store",
         "CreateSnapshotScheduleResult",
         "<AssociatedClusters><ClusterAssociatedToSchedule><ScheduleAssociationState>Active"
         "</ScheduleAssociationState></ClusterAssociatedToSchedule></AssociatedClusters>",
         {"AssociatedClusters[0].ScheduleAssociationState = " + HashOf("Active") + " \"\" set"},
         {},
         SdkStarted},
        {"restore statuses: CANCELED is 5, CANCELLED nothing",
         "DescribeTableRestoreStatusResult",
         "<TableRestoreStatusDetails><TableRestoreStatus><Status>CANCELED</Status></TableRestoreStatus>"
         "<TableRestoreStatus><Status>CANCELLED</Status></TableRestoreStatus></TableRestoreStatusDetails>",
         {"TableRestoreStatusDetails[0].Status = 5 \"CANCELED\" set",
          "TableRestoreStatusDetails[1].Status = 0 \"\" set"}},
        {"next invocations: an invalid second one is kept; resources take their String items only",
         "ModifySnapshotScheduleResult",
         "<NextInvocations><SnapshotTime>2024-05-01T00:00:00Z</SnapshotTime><SnapshotTime>soon</SnapshotTime>"
         "</NextInvocations>",
         {"NextInvocations = [2]", "NextInvocations[0] = 2024-05-01T00:00:00.000Z", "NextInvocations[1] = invalid"}},
        {"resources: a String item and a Snapshot item give one text",
         "BatchDeleteClusterSnapshotsResult",
         "<Resources><String>s1</String><Snapshot>s2</Snapshot></Resources><Errors/>",
         {"Resources = [1]", "Resources[0] = \"s1\"", "Errors = [0]"}},
        {"two snapshot errors in order",
         "BatchModifyClusterSnapshotsResult",
         "<Errors><SnapshotErrorMessage><FailureCode>a</FailureCode></SnapshotErrorMessage><SnapshotErrorMessage>"
         "<FailureCode>b</FailureCode></SnapshotErrorMessage></Errors>",
         {"Errors = [2]", "Errors[1].FailureCode = \"b\" set"}},
        {"a copy grant read from its result",
         "CreateSnapshotCopyGrantResult",
         "<CreateSnapshotCopyGrantResult><SnapshotCopyGrant><KeyvoKeyId>k</KeyvoKeyId></SnapshotCopyGrant>"
         "</CreateSnapshotCopyGrantResult>",
         {"SnapshotCopyGrant.KeyvoKeyId = \"k\" set"},
         {},
         Whole},
    });
}

TEST(ZelvaneFamilyEdges, DataShareResults)
{
    ExpectEdgeRows({
        {"the result element as the root",
         "AuthorizeDataShareResult",
         "<AuthorizeDataShareResult><DataShareQox>q</DataShareQox></AuthorizeDataShareResult>",
         {"DataShareQox = \"q\""},
         {},
         Whole},
        {"three associations in order; a child of another name is skipped",
         "AssociateDataShareConsumerResult",
         "<DataShareAssociations><member><ConsumerIdentifier>a</ConsumerIdentifier></member><Other>"
         "<ConsumerIdentifier>x</ConsumerIdentifier></Other><member><ConsumerIdentifier>b</ConsumerIdentifier>"
         "</member><member><ConsumerIdentifier>c</ConsumerIdentifier></member></DataShareAssociations>",
         {"DataShareAssociations = [3]", "DataShareAssociations[1].ConsumerIdentifier = \"b\" set"},
         {"\"x\""}},
        {"a share's associations: an empty wrapper raises the flag, a missing one does not",
         "DescribeDataSharesResult",
         "<DataShares><member><DataShareAssociations/></member><member/></DataShares>",
         {"DataShares[0].DataShareAssociations = [0] set", "DataShares[1].DataShareAssociations = [0] unset"}},
        {"statuses: PENDING_AUTHORIZATION between spaces, and in lower case",
         "DeauthorizeDataShareResult",
         "<DataShareAssociations><member><Status> PENDING_AUTHORIZATION </Status></member><member>"
         "<Status>pending_authorization</Status></member></DataShareAssociations>",
         {"DataShareAssociations[0].Status = 2 \"PENDING_AUTHORIZATION\" set",
          "DataShareAssociations[1].Status = 0 \"\" set"}},
        {"a share type other than INTERNAL: its hash with the overflow store, the flag up",
         "DescribeDataSharesForConsumerResult",
         "<DataShares><member><DataShareType>EXTERNAL</DataShareType></member></DataShares>",
         {"DataShares[0].DataShareType = " + HashOf("EXTERNAL") + " \"\" set"},
         {},
         SdkStarted},
        {"the same without the overflow store",
         "DescribeDataSharesForProducerResult",
         "<DataShares><member><DataShareType>EXTERNAL</DataShareType></member></DataShares>",
         {"DataShares[0].DataShareType = 0 \"\" set"}},
        {"a creation date that is not ISO 8601",
         "RejectDataShareResult",
         "<DataShareAssociations><member><CreatedDate>yesterday</CreatedDate></member></DataShareAssociations>",
         {"DataShareAssociations[0].CreatedDate = invalid set"}},
        {"two shares, each with only its own associations; the marker before the list",
         "DescribeDataSharesResult",
         "<Marker>m</Marker><DataShares><member><DataShareAssociations><member/><member/></DataShareAssociations>"
         "</member><member><DataShareAssociations><member/></DataShareAssociations></member></DataShares>",
         {"Marker = \"m\"", "DataShares[0].DataShareAssociations = [2] set",
          "DataShares[1].DataShareAssociations = [1] set"}},
        {"no marker",
         "DisassociateDataShareConsumerResult",
         "<ManagedBy>x</ManagedBy>",
         {"ManagedBy = \"x\"", "DataShareQox = \"\""}},
    });
}

TEST(ZelvaneFamilyEdges, EndpointAccessResults)
{
    ExpectEdgeRows({
        {"a root differing in the case of its first letter: its child is the result element",
         "CreateEndpointAccessResult",
         "<createEndpointAccessResult><EndpointName>outer</EndpointName><CreateEndpointAccessResult>"
         "<EndpointName>e</EndpointName></CreateEndpointAccessResult></createEndpointAccessResult>",
         {"EndpointName = \"e\""},
         {},
         Whole},
        {"statuses: Revoking between spaces; authorized in lower case matches nothing",
         "DescribeEndpointAuthorizationResult",
         "<EndpointAuthorizationList><member><Status> Revoking </Status></member><member><Status>authorized</Status>"
         "</member><member/></EndpointAuthorizationList>",
         {"EndpointAuthorizationList[0].Status = 2 \"Revoking\" set",
          "EndpointAuthorizationList[1].Status = " + HashOf("authorized") + " \"\" set",
          "EndpointAuthorizationList[2].Status = 0 \"\" unset"},
         {},
         SdkStarted},
        {"allowed networks: an empty wrapper raises the flag; items keep their blanks",
         "DescribeEndpointAuthorizationResult",
         "<EndpointAuthorizationList><member><AllowedVPCs/></member><member><AllowedVPCs><VpcIdentifier> v1 "
         "</VpcIdentifier><VpcIdentifier>v2</VpcIdentifier><VpcIdentifier>v3</VpcIdentifier></AllowedVPCs></member>"
         "<member/></EndpointAuthorizationList>",
         {"EndpointAuthorizationList[0].AllowedVPCs = [0] set", "EndpointAuthorizationList[1].AllowedVPCs = [3] set",
          "EndpointAuthorizationList[1].AllowedVPCs[0] = \" v1 \"",
          "EndpointAuthorizationList[2].AllowedVPCs = [0] unset"}},
        {"endpoint accesses: member items only; each item's own security groups",
         "DescribeEndpointAccessResult",
         "<EndpointAccessList><member><VpcSecurityGroups><VpcSecurityGroup><Status>a</Status></VpcSecurityGroup>"
         "<VpcSecurityGroup><Status>b</Status></VpcSecurityGroup></VpcSecurityGroups></member><EndpointAccess/>"
         "<member><Port>5439</Port></member></EndpointAccessList>",
         {"EndpointAccessList = [2]", "EndpointAccessList[0].VpcSecurityGroups = [2] set",
          "EndpointAccessList[1].VpcSecurityGroups = [0] unset", "EndpointAccessList[1].Port = 5439 set"}},
        {"the certificate expiry stays a text in the association results",
         "ModifyCustomDomainAssociationResult",
         "<CustomDomainCertExpiryTime> 2030-01-01T00:00:00Z </CustomDomainCertExpiryTime>",
         {"CustomDomainCertExpiryTime = \" 2030-01-01T00:00:00Z \""}},
        {"and is a timestamp in an association; empty certificate associations raise their flag",
         "DescribeCustomDomainAssociationsResult",
         "<Associations><Association><CustomDomainCertificateExpiryDate> 2030-01-01T00:00:00Z "
         "</CustomDomainCertificateExpiryDate><CertificateAssociations/></Association></Associations>",
         {"Associations[0].CustomDomainCertificateExpiryDate = 2030-01-01T00:00:00.000Z set",
          "Associations[0].CertificateAssociations = [0] set"}},
        {"the members of an endpoint access held by the result itself",
         "DeleteEndpointAccessResult",
         "<Port> 5439 </Port><VpcEndpoint><VpcEndpointId>ve</VpcEndpointId></VpcEndpoint>",
         {"Port = 5439", "VpcEndpoint.VpcEndpointId = \"ve\" set"}},
        {"an authorisation's counts and flags held by the result itself",
         "AuthorizeEndpointAccessResult",
         "<AllowedAllVPCs>true</AllowedAllVPCs><EndpointCount>3</EndpointCount>",
         {"AllowedAllVPCs = true", "EndpointCount = 3", "Status = 0 \"\""}},
    });
}

TEST(ZelvaneFamilyEdges, EventResults)
{
    ExpectEdgeRows({
        {"the result element as the root",
         "DescribeEventsResult",
         "<DescribeEventsResult><Events><Event><EventId>e</EventId></Event></Events></DescribeEventsResult>",
         {"Events[0].EventId = \"e\" set"},
         {},
         Whole},
        {"SourceType: an enumeration in an event, trimmed first; the enumerator's spelling matches nothing",
         "DescribeEventsResult",
         "<Events><Event><SourceType>cluster-snapshot</SourceType></Event><Event><SourceType> scheduled-action "
         "</SourceType></Event><Event><SourceType>cluster_snapshot</SourceType></Event></Events>",
         {"Events[0].SourceType = 4 \"cluster-snapshot\" set", "Events[1].SourceType = 5 \"scheduled-action\" set",
          "Events[2].SourceType = 0 \"\" set"}},
        {"and a text, untrimmed, in a subscription and a categories map",
         "DescribeEventCategoriesResult",
         "<EventCategoriesMapList><EventCategoriesMap><SourceType> cluster-snapshot </SourceType>"
         "</EventCategoriesMap></EventCategoriesMapList>",
         {"EventCategoriesMapList[0].SourceType = \" cluster-snapshot \" set"}},
        {"a subscription's source type as a text; an empty source id list raises its flag; Enabled absent",
         "CreateEventSubscriptionResult",
         "<EventSubscription><SourceType>cluster-snapshot</SourceType><SourceIdsList/></EventSubscription>",
         {"EventSubscription.SourceType = \"cluster-snapshot\" set", "EventSubscription.SourceIdsList = [0] set",
          "EventSubscription.Enabled = false unset"}},
        {"two info maps, each with its own categories",
         "DescribeEventCategoriesResult",
         "<EventCategoriesMapList><EventCategoriesMap><Events><EventInfoMap><EventCategories><EventCategory>a"
         "</EventCategory></EventCategories></EventInfoMap><EventInfoMap><EventCategories><EventCategory>b"
         "</EventCategory><EventCategory>c</EventCategory></EventCategories></EventInfoMap></Events>"
         "</EventCategoriesMap></EventCategoriesMapList>",
         {"EventCategoriesMapList[0].Events[0].EventCategories = [1] set",
          "EventCategoriesMapList[0].Events[1].EventCategories = [2] set",
          "EventCategoriesMapList[0].Events[1].EventCategories[1] = \"c\""}},
        {"the categories result has no marker",
         "DescribeEventCategoriesResult",
         "<Marker>m</Marker>",
         {"EventCategoriesMapList = [0]"},
         {"\"m\""}},
        {"a subscription's categories come from EventCategoriesList",
         "ModifyEventSubscriptionResult",
         "<EventSubscription><EventCategoriesList><EventCategory>a</EventCategory></EventCategoriesList>"
         "<EventCategories><EventCategory>x</EventCategory></EventCategories></EventSubscription>",
         {"EventSubscription.EventCategoriesList = [1] set"},
         {"\"x\""}},
        {"a configuration without tags",
         "CreateHsmConfigurationResult",
         "<HsmConfiguration><HsmIpAddress>10.0.0.1</HsmIpAddress></HsmConfiguration>",
         {"HsmConfiguration.Tags = [0] unset", "HsmConfiguration.HsmIpAddress = \"10.0.0.1\" set"}},
    });
}

TEST(ZelvaneFamilyEdges, IntegrationResults)
{
    ExpectEdgeRows({
        {"an encryption context: a key again keeps the later value; values as printed, a description decoded",
         "CreateIntegrationResult",
         "<AdditionalEncryptionContext><entry><key>k1</key><value>1</value></entry><entry><key>k2</key>"
         "<value>2</value></entry><entry><key>k1</key><value>a&amp;b</value></entry></AdditionalEncryptionContext>"
         "<Description>a&amp;b</Description>",
         {"AdditionalEncryptionContext = {2}", "AdditionalEncryptionContext[\"k1\"] = \"a&amp;b\"",
          "Description = \"a&b\""}},
        {"an empty encryption context raises its flag",
         "DescribeIntegrationsResult",
         "<Integrations><Integration><AdditionalEncryptionContext/></Integration></Integrations>",
         {"Integrations[0].AdditionalEncryptionContext = {0} set"}},
        {"the key id is KEYVOKeyId here, not KeyvoKeyId",
         "ModifyIntegrationResult",
         "<KeyvoKeyId>wrong</KeyvoKeyId><KEYVOKeyId>k</KEYVOKeyId>",
         {"KEYVOKeyId = \"k\""},
         {"wrong"}},
        {"integration statuses are lower case, partner statuses capitalised",
         "DeleteIntegrationResult",
         "<Status> active </Status>",
         {"Status = 2 \"active\""}},
        {"Active is no integration status",
         "DescribeInboundIntegrationsResult",
         "<InboundIntegrations><InboundIntegration><Status>Active</Status></InboundIntegration></InboundIntegrations>",
         {"InboundIntegrations[0].Status = 0 \"\" set"}},
        {"but a partner status; needs_attention, not needs-attention",
         "DescribePartnersResult",
         "<PartnerIntegrationInfoList><PartnerIntegrationInfo><Status>Active</Status></PartnerIntegrationInfo>"
         "</PartnerIntegrationInfoList>",
         {"PartnerIntegrationInfoList[0].Status = 1 \"Active\" set"}},
        {"needs_attention",
         "DescribeIntegrationsResult",
         "<Integrations><Integration><Status>needs_attention</Status></Integration><Integration><Status>"
         "needs-attention</Status></Integration></Integrations>",
         {"Integrations[0].Status = 7 \"needs_attention\" set", "Integrations[1].Status = 0 \"\" set"}},
        {"Pondwork items: a member without PondworkQuery is an item with its flag down; both lists at once",
         "DescribeZelvaneVuskApplicationsResult",
         "<ZelvaneVuskApplications><member><ServiceIntegrations><member><Pondwork><member><PondworkQuery>"
         "<Authorization>Enabled</Authorization></PondworkQuery></member><member/></Pondwork><BlobraAccessGrants>"
         "<member><ReadWriteAccess><Authorization>enabled</Authorization></ReadWriteAccess></member>"
         "</BlobraAccessGrants></member><member><Pondwork/></member><member/></ServiceIntegrations></member>"
         "</ZelvaneVuskApplications>",
         {"ZelvaneVuskApplications[0].ServiceIntegrations = [3] set",
          "ZelvaneVuskApplications[0].ServiceIntegrations[0].Pondwork = [2] set",
          "ZelvaneVuskApplications[0].ServiceIntegrations[0].Pondwork[0].PondworkQuery = {} set",
          "ZelvaneVuskApplications[0].ServiceIntegrations[0].Pondwork[0].PondworkQuery.Authorization = 1 "
          "\"Enabled\" set",
          "ZelvaneVuskApplications[0].ServiceIntegrations[0].Pondwork[1].PondworkQuery = {} unset",
          "ZelvaneVuskApplications[0].ServiceIntegrations[0].Pondwork[1].PondworkQuery.Authorization = 0 \"\" unset",
          "ZelvaneVuskApplications[0].ServiceIntegrations[0].BlobraAccessGrants[0].ReadWriteAccess.Authorization = 0 "
          "\"\" set",
          "ZelvaneVuskApplications[0].ServiceIntegrations[1].Pondwork = [0] set",
          "ZelvaneVuskApplications[0].ServiceIntegrations[2].Pondwork = [0] unset"}},
        {"the applications' marker before their list reads the same",
         "DescribeZelvaneVuskApplicationsResult",
         "<Marker>m</Marker><ZelvaneVuskApplications><member><VuskOnboardStatus> anything &amp; more "
         "</VuskOnboardStatus></member></ZelvaneVuskApplications>",
         {"Marker = \"m\"", "ZelvaneVuskApplications[0].VuskOnboardStatus = \" anything & more \" set"}},
        {"partners have no marker",
         "DescribePartnersResult",
         "<Marker>m</Marker>",
         {"PartnerIntegrationInfoList = [0]"},
         {"\"m\""}},
        {"of two applications the first is read",
         "CreateZelvaneVuskApplicationResult",
         "<ZelvaneVuskApplication><ZelvaneVuskApplicationName>a</ZelvaneVuskApplicationName>"
         "</ZelvaneVuskApplication><ZelvaneVuskApplication><ZelvaneVuskApplicationName>b</ZelvaneVuskApplicationName>"
         "</ZelvaneVuskApplication>",
         {"ZelvaneVuskApplication.ZelvaneVuskApplicationName = \"a\" set"},
         {"\"b\""}},
        {"namespace registration",
         "DeregisterNamespaceResult",
         "<Status>Deregistering</Status>",
         {"Status = 2 \"Deregistering\""}},
    });
}

TEST(ZelvaneFamilyEdges, ReservedNodeResults)
{
    ExpectEdgeRows({
        {"the result element as the root",
         "AcceptReservedNodeExchangeResult",
         "<AcceptReservedNodeExchangeResult><ExchangedReservedNode><ReservedNodeId>n</ReservedNodeId>"
         "</ExchangedReservedNode></AcceptReservedNodeExchangeResult>",
         {"ExchangedReservedNode.ReservedNodeId = \"n\" set"},
         {},
         Whole},
        {"an exchange answers with ExchangedReservedNode, not ReservedNode",
         "AcceptReservedNodeExchangeResult",
         "<ReservedNode><ReservedNodeId>n</ReservedNodeId></ReservedNode>",
         {"ExchangedReservedNode.ReservedNodeId = \"\" unset"}},
        {"a purchase with ReservedNode, not ExchangedReservedNode",
         "PurchaseReservedNodeOfferingResult",
         "<ExchangedReservedNode><ReservedNodeId>x</ReservedNodeId></ExchangedReservedNode><ReservedNode>"
         "<ReservedNodeId>n</ReservedNodeId></ReservedNode>",
         {"ReservedNode.ReservedNodeId = \"n\" set"},
         {"\"x\""}},
        {"two configuration options, each with its own node, count, offering and charges; one without its node",
         "GetReservedNodeExchangeConfigurationOptionsResult",
         "<ReservedNodeConfigurationOptionList><ReservedNodeConfigurationOption><SourceReservedNode><RecurringCharges>"
         "<RecurringCharge><RecurringChargeAmount>1.5</RecurringChargeAmount></RecurringCharge></RecurringCharges>"
         "</SourceReservedNode><TargetReservedNodeCount>2</TargetReservedNodeCount></ReservedNodeConfigurationOption>"
         "<ReservedNodeConfigurationOption><TargetReservedNodeCount>3</TargetReservedNodeCount>"
         "<TargetReservedNodeOffering><RecurringCharges/></TargetReservedNodeOffering>"
         "</ReservedNodeConfigurationOption></ReservedNodeConfigurationOptionList>",
         {"ReservedNodeConfigurationOptionList[0].SourceReservedNode.RecurringCharges[0].RecurringChargeAmount = 1.5 "
          "set",
          "ReservedNodeConfigurationOptionList[0].TargetReservedNodeCount = 2 set",
          "ReservedNodeConfigurationOptionList[1].SourceReservedNode = {} unset",
          "ReservedNodeConfigurationOptionList[1].TargetReservedNodeCount = 3 set",
          "ReservedNodeConfigurationOptionList[1].TargetReservedNodeOffering.RecurringCharges = [0] set"}},
        {"charges: an empty wrapper raises the flag, a missing one does not",
         "DescribeReservedNodesResult",
         "<ReservedNodes><ReservedNode><RecurringCharges/></ReservedNode><ReservedNode/></ReservedNodes>",
         {"ReservedNodes[0].RecurringCharges = [0] set", "ReservedNodes[1].RecurringCharges = [0] unset"}},
        {"offering types: Upgradable between spaces; regular in lower case matches nothing; OfferingType as is",
         "DescribeReservedNodeOfferingsResult",
         "<ReservedNodeOfferings><ReservedNodeOffering><ReservedNodeOfferingType> Upgradable "
         "</ReservedNodeOfferingType><OfferingType> Heavy Utilization </OfferingType></ReservedNodeOffering>"
         "<ReservedNodeOffering><ReservedNodeOfferingType>regular</ReservedNodeOfferingType></ReservedNodeOffering>"
         "</ReservedNodeOfferings>",
         {"ReservedNodeOfferings[0].ReservedNodeOfferingType = 2 \"Upgradable\" set",
          "ReservedNodeOfferings[0].OfferingType = \" Heavy Utilization \" set",
          "ReservedNodeOfferings[1].ReservedNodeOfferingType = 0 \"\" set"}},
        {"exchange statuses in order, the marker after them wherever it stands",
         "DescribeReservedNodeExchangeStatusResult",
         "<Marker>m</Marker><ReservedNodeExchangeStatusDetails><ReservedNodeExchangeStatus><Status>FAILED</Status>"
         "</ReservedNodeExchangeStatus><ReservedNodeExchangeStatus/><ReservedNodeExchangeStatus>"
         "<ReservedNodeExchangeRequestId>x3</ReservedNodeExchangeRequestId></ReservedNodeExchangeStatus>"
         "</ReservedNodeExchangeStatusDetails>",
         {"Marker = \"m\"", "ReservedNodeExchangeStatusDetails = [3]",
          "ReservedNodeExchangeStatusDetails[0].Status = 6 \"FAILED\" set",
          "ReservedNodeExchangeStatusDetails[2].ReservedNodeExchangeRequestId = \"x3\" set"}},
        {"exchange offerings read as the described offerings; no marker",
         "GetReservedNodeExchangeOfferingsResult",
         "<ReservedNodeOfferings><ReservedNodeOffering><Duration>31536000</Duration></ReservedNodeOffering>"
         "</ReservedNodeOfferings>",
         {"Marker = \"\"", "ReservedNodeOfferings[0].Duration = 31536000 set"}},
    });
}

TEST(ZelvaneFamilyEdges, ScheduledActionResults)
{
    ExpectEdgeRows({
        {"usage limits are member items: UsageLimit items are skipped",
         "DescribeUsageLimitsResult",
         "<UsageLimits><UsageLimit><UsageLimitId>u</UsageLimitId></UsageLimit></UsageLimits>",
         {"UsageLimits = [0]"},
         {"\"u\""}},
        {"features: farscan between spaces; Farscan matches nothing",
         "DescribeUsageLimitsResult",
         "<UsageLimits><member><FeatureType> farscan </FeatureType></member><member><FeatureType>Farscan"
         "</FeatureType></member></UsageLimits>",
         {"UsageLimits[0].FeatureType = 1 \"farscan\" set", "UsageLimits[1].FeatureType = 0 \"\" set"}},
        {"a period outside the table: its hash with the overflow store, the flag up",
         "DescribeUsageLimitsResult",
         "<UsageLimits><member><Period> yearly </Period></member></UsageLimits>",
         {"UsageLimits[0].Period = " + HashOf("yearly") + " \"\" set"},
         {},
         SdkStarted},
        {"an amount beyond 32 bits; a breach action and a limit type",
         "ModifyUsageLimitResult",
         "<Amount>5000000000</Amount><BreachAction>emit-metric</BreachAction><LimitType>data-scanned</LimitType>"
         "<FeatureType>cross-region-datasharing</FeatureType>",
         {"Amount = 5000000000", "BreachAction = 2 \"emit-metric\"", "LimitType = 2 \"data-scanned\"",
          "FeatureType = 3 \"cross-region-datasharing\""}},
        {"a target action with a resize and a pause message: both set, resume not",
         "CreateScheduledActionResult",
         "<TargetAction><ResizeCluster><NumberOfNodes>4</NumberOfNodes><Classic>true</Classic></ResizeCluster>"
         "<PauseCluster><ClusterIdentifier>c</ClusterIdentifier></PauseCluster></TargetAction>",
         {"TargetAction.ResizeCluster = {} set", "TargetAction.ResizeCluster.NumberOfNodes = 4 set",
          "TargetAction.ResizeCluster.Classic = true set", "TargetAction.PauseCluster.ClusterIdentifier = \"c\" set",
          "TargetAction.ResumeCluster = {} unset"}},
        {"next invocations are ScheduledActionTime items",
         "ModifyScheduledActionResult",
         "<NextInvocations><ScheduledActionTime>2024-05-01T00:00:00Z</ScheduledActionTime><SnapshotTime>"
         "2024-06-01T00:00:00Z</SnapshotTime></NextInvocations><State>DISABLED</State>",
         {"NextInvocations = [1]", "NextInvocations[0] = 2024-05-01T00:00:00.000Z", "State = 2 \"DISABLED\""}},
        {"a scheduled action's flags",
         "DescribeScheduledActionsResult",
         "<ScheduledActions><ScheduledAction><State>ACTIVE</State><TargetAction/></ScheduledAction>"
         "</ScheduledActions>",
         {"ScheduledActions[0].State = 1 \"ACTIVE\" set", "ScheduledActions[0].TargetAction = {} set",
          "ScheduledActions[0].NextInvocations = [0] unset"}},
    });
}

TEST(ZelvaneFamilyEdges, AccountResults)
{
    ExpectEdgeRows({
        {"attribute values are AttributeValueTarget items",
         "DescribeAccountAttributesResult",
         "<AccountAttributes><AccountAttribute><AttributeValues><AttributeValue>x</AttributeValue></AttributeValues>"
         "</AccountAttribute></AccountAttributes>",
         {"AccountAttributes[0].AttributeValues = [0] set"},
         {"\"x\""}},
        {"deleting a profile answers with its name only",
         "DeleteAuthenticationProfileResult",
         "<AuthenticationProfileName>p</AuthenticationProfileName><AuthenticationProfileContent>c"
         "</AuthenticationProfileContent>",
         {"AuthenticationProfileName = \"p\""},
         {"\"c\""}},
        {"profile content and policies keep their white space",
         "ModifyAuthenticationProfileResult",
         "<AuthenticationProfileContent> {\"a\": 1} </AuthenticationProfileContent>",
         {"AuthenticationProfileContent = \" {\\\"a\\\": 1} \""}},
        {"a policy as one text",
         "GetResourcePolicyResult",
         "<ResourcePolicy><Policy>\n{&quot;Version&quot;: 1}\n</Policy></ResourcePolicy>",
         {"ResourcePolicy.Policy = \"\\x0A{\\\"Version\\\": 1}\\x0A\" set"}},
        {"impact rankings: HIGH between spaces; High matches nothing",
         "ListRecommendationsResult",
         "<Recommendations><Recommendation><ImpactRanking> HIGH </ImpactRanking></Recommendation><Recommendation>"
         "<ImpactRanking>High</ImpactRanking></Recommendation></Recommendations>",
         {"Recommendations[0].ImpactRanking = 1 \"HIGH\" set", "Recommendations[1].ImpactRanking = 0 \"\" set"}},
        {"recommended actions: missing, and an empty wrapper",
         "ListRecommendationsResult",
         "<Recommendations><Recommendation/><Recommendation><RecommendedActions/></Recommendation></Recommendations>",
         {"Recommendations[0].RecommendedActions = [0] unset", "Recommendations[1].RecommendedActions = [0] set"}},
        {"a tagged resource's tag with a key and no value",
         "DescribeTagsResult",
         "<TaggedResources><TaggedResource><Tag><Key>k</Key></Tag></TaggedResource><TaggedResource/>"
         "<TaggedResource/></TaggedResources><Marker>m</Marker>",
         {"TaggedResources = [3]", "TaggedResources[0].Tag = {} set", "TaggedResources[0].Tag.Key = \"k\" set",
          "TaggedResources[0].Tag.Value = \"\" unset", "Marker = \"m\""}},
    });
}
