// The flat text dump (cloud/ModelDump.h) of the management model's records and results, written through each class's
// member list and public accessors: what the reader tests compare, row by row and against the golden dumps of full
// answers, with the members it found present.
#pragma once

#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include "cloud/ModelDump.h"

#include <string>

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// Found by argument-dependent lookup from the dump's templates.
#define ZV_ENUM_END(ENUM)                                                                                              \
    inline std::string DumpEnum(ENUM value)                                                                            \
    {                                                                                                                  \
        return std::to_string(static_cast<int>(value)) + " \"" + ENUM##Mapper::GetNameFor##ENUM(value) + "\"";         \
    }
#include "kiv-zelvane/model/ZelvaneEnumerations.def"

using ModelDump = ::CloudTest::ModelDump;
template <typename T> std::string Dump(const T& value);

#define ZV_DUMP_RECORD_MEMBER(KIND, NAME, ...)                                                                         \
    dump.Member(prefix + #NAME, record.Get##NAME(), record.NAME##HasBeenSet());                                        \
    dump.NoteFlag(owner, #NAME, record.NAME##HasBeenSet());
#define ZV_DUMP_RESULT_MEMBER(KIND, NAME, ...)                                                                         \
    dump.Member(prefix + #NAME, record.Get##NAME(), -1);                                                               \
    dump.NoteValue(owner, #NAME, record.Get##NAME());
#define ZV_DUMP_RECORD(TYPE, LIST)                                                                                     \
    inline void DumpMembers(ModelDump& dump, const std::string& prefix, const TYPE& record)                            \
    {                                                                                                                  \
        [[maybe_unused]] const char* owner = #TYPE;                                                                    \
        LIST(ZV_DUMP_RECORD_MEMBER, ZV_DUMP_RECORD_MEMBER)                                                             \
    }
#define ZV_DUMP_RESULT(TYPE, LIST)                                                                                     \
    inline void DumpMembers(ModelDump& dump, const std::string& prefix, const TYPE& record)                            \
    {                                                                                                                  \
        [[maybe_unused]] const char* owner = #TYPE;                                                                    \
        LIST(ZV_DUMP_RESULT_MEMBER, ZV_DUMP_RESULT_MEMBER)                                                             \
        dump.Member(prefix + "ResponseMetadata", record.GetResponseMetadata(), -1);                                    \
    }

// Every record and result of the model, each family's nested records first.
#define ZV_DUMP_EVERY_CLASS(RECORD, RESULT)                                                                            \
    RECORD(LorpConfiguration, ZV_LORP_CONFIGURATION)                                                                   \
    RECORD(NetworkInterface, ZV_NETWORK_INTERFACE)                                                                     \
    RECORD(VpcEndpoint, ZV_VPC_ENDPOINT)                                                                               \
    RECORD(Endpoint, ZV_ENDPOINT)                                                                                      \
    RECORD(PendingModifiedValues, ZV_PENDING_MODIFIED_VALUES)                                                          \
    RECORD(RestoreStatus, ZV_RESTORE_STATUS)                                                                           \
    RECORD(DataTransferProgress, ZV_DATA_TRANSFER_PROGRESS)                                                            \
    RECORD(HsmStatus, ZV_HSM_STATUS)                                                                                   \
    RECORD(ClusterSnapshotCopyStatus, ZV_CLUSTER_SNAPSHOT_COPY_STATUS)                                                 \
    RECORD(ElasticIpStatus, ZV_ELASTIC_IP_STATUS)                                                                      \
    RECORD(ResizeInfo, ZV_RESIZE_INFO)                                                                                 \
    RECORD(ReservedNodeExchangeStatus, ZV_RESERVED_NODE_EXCHANGE_STATUS)                                               \
    RECORD(ClusterNode, ZV_CLUSTER_NODE)                                                                               \
    RECORD(SecondaryClusterInfo, ZV_SECONDARY_CLUSTER_INFO)                                                            \
    RECORD(ClusterKelmRole, ZV_CLUSTER_KELM_ROLE)                                                                      \
    RECORD(ClusterParameterStatus, ZV_CLUSTER_PARAMETER_STATUS)                                                        \
    RECORD(ClusterParameterGroupStatus, ZV_CLUSTER_PARAMETER_GROUP_STATUS)                                             \
    RECORD(ClusterSecurityGroupMembership, ZV_CLUSTER_SECURITY_GROUP_MEMBERSHIP)                                       \
    RECORD(DeferredMaintenanceWindow, ZV_DEFERRED_MAINTENANCE_WINDOW)                                                  \
    RECORD(Tag, ZV_TAG)                                                                                                \
    RECORD(VpcSecurityGroupMembership, ZV_VPC_SECURITY_GROUP_MEMBERSHIP)                                               \
    RECORD(Cluster, ZV_CLUSTER)                                                                                        \
    RECORD(ResponseMetadata, ZV_RESPONSE_METADATA)                                                                     \
    RECORD(AuthenticationProfile, ZV_AUTHENTICATION_PROFILE)                                                           \
    RESULT(DescribeAuthenticationProfilesResult, ZV_DESCRIBE_AUTHENTICATION_PROFILES_RESULT)                           \
    RESULT(DescribeClustersResult, ZV_DESCRIBE_CLUSTERS_RESULT)                                                        \
    RESULT(GetClusterCredentialsResult, ZV_GET_CLUSTER_CREDENTIALS_RESULT)                                             \
    RESULT(GetClusterCredentialsWithKelmResult, ZV_GET_CLUSTER_CREDENTIALS_WITH_KELM_RESULT)                           \
    ZV_CLUSTER_RECORDS(RECORD)                                                                                         \
    ZV_CLUSTER_RESULTS(RESULT)                                                                                         \
    ZV_CLUSTER_GROUP_RECORDS(RECORD)                                                                                   \
    ZV_CLUSTER_GROUP_RESULTS(RESULT)                                                                                   \
    ZV_SNAPSHOT_RECORDS(RECORD)                                                                                        \
    ZV_SNAPSHOT_RESULTS(RESULT)                                                                                        \
    ZV_DATA_SHARE_RECORDS(RECORD)                                                                                      \
    ZV_DATA_SHARE_RESULTS(RESULT)                                                                                      \
    ZV_ENDPOINT_ACCESS_RECORDS(RECORD)                                                                                 \
    ZV_ENDPOINT_ACCESS_RESULTS(RESULT)                                                                                 \
    ZV_EVENT_RECORDS(RECORD)                                                                                           \
    ZV_EVENT_RESULTS(RESULT)                                                                                           \
    ZV_INTEGRATION_RECORDS(RECORD)                                                                                     \
    ZV_INTEGRATION_RESULTS(RESULT)                                                                                     \
    ZV_RESERVED_NODE_RECORDS(RECORD)                                                                                   \
    ZV_RESERVED_NODE_RESULTS(RESULT)                                                                                   \
    ZV_SCHEDULED_ACTION_RECORDS(RECORD)                                                                                \
    ZV_SCHEDULED_ACTION_RESULTS(RESULT)                                                                                \
    ZV_ACCOUNT_RECORDS(RECORD)                                                                                         \
    ZV_ACCOUNT_RESULTS(RESULT)

ZV_DUMP_EVERY_CLASS(ZV_DUMP_RECORD, ZV_DUMP_RESULT)

/// The dump of a record or result, its members' paths from its top.
template <typename T> std::string Dump(const T& value)
{
    ModelDump dump;
    DumpMembers(dump, "", value);
    return dump.Text();
}
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
