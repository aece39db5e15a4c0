// The results of the operations on cluster parameter groups, cluster security groups and cluster subnet groups, with
// the records they hold.
#pragma once

#include "kiv-zelvane/model/ClusterResults.h"
#include "kiv-zelvane/model/Tag.h"
#include "kiv-zelvane/model/ZelvaneModelClasses.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members of each record in reading order.
#define ZV_CLUSTER_PARAMETER_GROUP(ZV_MEMBER, ZV_LIST)                                                                 \
    ZV_MEMBER(String, ParameterGroupName, "ParameterGroupName")                                                        \
    ZV_MEMBER(String, ParameterGroupFamily, "ParameterGroupFamily")                                                    \
    ZV_MEMBER(String, Description, "Description")                                                                      \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)
#define ZV_PARAMETER(ZV_MEMBER, ZV_LIST)                                                                               \
    ZV_MEMBER(String, ParameterName, "ParameterName")                                                                  \
    ZV_MEMBER(String, ParameterValue, "ParameterValue")                                                                \
    ZV_MEMBER(String, Description, "Description")                                                                      \
    ZV_MEMBER(String, Source, "Source")                                                                                \
    ZV_MEMBER(String, DataType, "DataType")                                                                            \
    ZV_MEMBER(String, AllowedValues, "AllowedValues") /* one text, not a list */                                       \
    ZV_MEMBER(Enum, ApplyType, "ApplyType", ParameterApplyType)                                                        \
    ZV_MEMBER(Bool, IsModifiable, "IsModifiable")                                                                      \
    ZV_MEMBER(String, MinimumEngineVersion, "MinimumEngineVersion")
#define ZV_DEFAULT_CLUSTER_PARAMETERS(ZV_MEMBER, ZV_LIST)                                                              \
    ZV_MEMBER(String, ParameterGroupFamily, "ParameterGroupFamily")                                                    \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, Parameters, "Parameters", "Parameter", Parameter)
#define ZV_HOSTIX_SECURITY_GROUP(ZV_MEMBER, ZV_LIST)                                                                   \
    ZV_MEMBER(String, Status, "Status")                                                                                \
    ZV_MEMBER(String, HostixSecurityGroupName, "HostixSecurityGroupName")                                              \
    ZV_MEMBER(String, HostixSecurityGroupOwnerId, "HostixSecurityGroupOwnerId")                                        \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)
#define ZV_IP_RANGE(ZV_MEMBER, ZV_LIST)                                                                                \
    ZV_MEMBER(String, Status, "Status")                                                                                \
    ZV_MEMBER(String, CIDRIP, "CIDRIP")                                                                                \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)
#define ZV_CLUSTER_SECURITY_GROUP(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, ClusterSecurityGroupName, "ClusterSecurityGroupName")                                            \
    ZV_MEMBER(String, Description, "Description")                                                                      \
    ZV_LIST(Record, HostixSecurityGroups, "HostixSecurityGroups", "HostixSecurityGroup", HostixSecurityGroup)          \
    ZV_LIST(Record, IPRanges, "IPRanges", "IPRange", IPRange)                                                          \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)
#define ZV_SUBNET(ZV_MEMBER, ZV_LIST)                                                                                  \
    ZV_MEMBER(String, SubnetIdentifier, "SubnetIdentifier")                                                            \
    ZV_MEMBER(Record, SubnetAvailabilityZone, "SubnetAvailabilityZone", AvailabilityZone)                              \
    ZV_MEMBER(String, SubnetStatus, "SubnetStatus")
#define ZV_CLUSTER_SUBNET_GROUP(ZV_MEMBER, ZV_LIST)                                                                    \
    ZV_MEMBER(String, ClusterSubnetGroupName, "ClusterSubnetGroupName")                                                \
    ZV_MEMBER(String, Description, "Description")                                                                      \
    ZV_MEMBER(String, VpcId, "VpcId")                                                                                  \
    ZV_MEMBER(String, SubnetGroupStatus, "SubnetGroupStatus")                                                          \
    ZV_LIST(Record, Subnets, "Subnets", "Subnet", Subnet)                                                              \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)                                                                          \
    ZV_LIST(String, SupportedClusterIpAddressTypes, "SupportedClusterIpAddressTypes", "item")

// The members of each result layout in reading order.
#define ZV_CLUSTER_SECURITY_GROUP_RESULT(ZV_MEMBER, ZV_LIST)                                                           \
    ZV_MEMBER(Record, ClusterSecurityGroup, "ClusterSecurityGroup", ClusterSecurityGroup)
#define ZV_CREATE_CLUSTER_PARAMETER_GROUP_RESULT(ZV_MEMBER, ZV_LIST)                                                   \
    ZV_MEMBER(Record, ClusterParameterGroup, "ClusterParameterGroup", ClusterParameterGroup)
#define ZV_CLUSTER_SUBNET_GROUP_RESULT(ZV_MEMBER, ZV_LIST)                                                             \
    ZV_MEMBER(Record, ClusterSubnetGroup, "ClusterSubnetGroup", ClusterSubnetGroup)
#define ZV_DESCRIBE_DEFAULT_CLUSTER_PARAMETERS_RESULT(ZV_MEMBER, ZV_LIST)                                              \
    ZV_MEMBER(Record, DefaultClusterParameters, "DefaultClusterParameters", DefaultClusterParameters)
#define ZV_PARAMETER_GROUP_STATUS_RESULT(ZV_MEMBER, ZV_LIST)                                                           \
    ZV_MEMBER(String, ParameterGroupName, "ParameterGroupName")                                                        \
    ZV_MEMBER(String, ParameterGroupStatus, "ParameterGroupStatus")
#define ZV_DESCRIBE_CLUSTER_PARAMETER_GROUPS_RESULT(ZV_MEMBER, ZV_LIST)                                                \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, ParameterGroups, "ParameterGroups", "ClusterParameterGroup", ClusterParameterGroup)
#define ZV_DESCRIBE_CLUSTER_SECURITY_GROUPS_RESULT(ZV_MEMBER, ZV_LIST)                                                 \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, ClusterSecurityGroups, "ClusterSecurityGroups", "ClusterSecurityGroup", ClusterSecurityGroup)
#define ZV_DESCRIBE_CLUSTER_SUBNET_GROUPS_RESULT(ZV_MEMBER, ZV_LIST)                                                   \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, ClusterSubnetGroups, "ClusterSubnetGroups", "ClusterSubnetGroup", ClusterSubnetGroup)
#define ZV_DESCRIBE_CLUSTER_PARAMETERS_RESULT(ZV_MEMBER, ZV_LIST)                                                      \
    ZV_LIST(Record, Parameters, "Parameters", "Parameter", Parameter)                                                  \
    ZV_MEMBER(String, Marker, "Marker")

// The classes of this family: records (nested ones first), then results.
#define ZV_CLUSTER_GROUP_RECORDS(RECORD)                                                                               \
    RECORD(ClusterParameterGroup, ZV_CLUSTER_PARAMETER_GROUP)                                                          \
    RECORD(Parameter, ZV_PARAMETER)                                                                                    \
    RECORD(DefaultClusterParameters, ZV_DEFAULT_CLUSTER_PARAMETERS)                                                    \
    RECORD(HostixSecurityGroup, ZV_HOSTIX_SECURITY_GROUP)                                                              \
    RECORD(IPRange, ZV_IP_RANGE)                                                                                       \
    RECORD(ClusterSecurityGroup, ZV_CLUSTER_SECURITY_GROUP)                                                            \
    RECORD(Subnet, ZV_SUBNET)                                                                                          \
    RECORD(ClusterSubnetGroup, ZV_CLUSTER_SUBNET_GROUP)
#define ZV_CLUSTER_GROUP_RESULTS(RESULT)                                                                               \
    RESULT(AuthorizeClusterSecurityGroupIngressResult, ZV_CLUSTER_SECURITY_GROUP_RESULT)                               \
    RESULT(CreateClusterSecurityGroupResult, ZV_CLUSTER_SECURITY_GROUP_RESULT)                                         \
    RESULT(RevokeClusterSecurityGroupIngressResult, ZV_CLUSTER_SECURITY_GROUP_RESULT)                                  \
    RESULT(CreateClusterParameterGroupResult, ZV_CREATE_CLUSTER_PARAMETER_GROUP_RESULT)                                \
    RESULT(CreateClusterSubnetGroupResult, ZV_CLUSTER_SUBNET_GROUP_RESULT)                                             \
    RESULT(ModifyClusterSubnetGroupResult, ZV_CLUSTER_SUBNET_GROUP_RESULT)                                             \
    RESULT(DescribeDefaultClusterParametersResult, ZV_DESCRIBE_DEFAULT_CLUSTER_PARAMETERS_RESULT)                      \
    RESULT(ModifyClusterParameterGroupResult, ZV_PARAMETER_GROUP_STATUS_RESULT)                                        \
    RESULT(ResetClusterParameterGroupResult, ZV_PARAMETER_GROUP_STATUS_RESULT)                                         \
    RESULT(DescribeClusterParameterGroupsResult, ZV_DESCRIBE_CLUSTER_PARAMETER_GROUPS_RESULT)                          \
    RESULT(DescribeClusterSecurityGroupsResult, ZV_DESCRIBE_CLUSTER_SECURITY_GROUPS_RESULT)                            \
    RESULT(DescribeClusterSubnetGroupsResult, ZV_DESCRIBE_CLUSTER_SUBNET_GROUPS_RESULT)                                \
    RESULT(DescribeClusterParametersResult, ZV_DESCRIBE_CLUSTER_PARAMETERS_RESULT)

ZV_CLUSTER_GROUP_RECORDS(ZV_RECORD_CLASS)
ZV_CLUSTER_GROUP_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
