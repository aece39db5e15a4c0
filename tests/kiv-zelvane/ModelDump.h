// A flat text dump of the management model's records and results, one line per member ("<path> = <value>", with
// "set" or "unset" after a record's members), written through each class's member list and public accessors: what
// the reader tests compare, row by row and against the golden dump of a full answer.
#pragma once

#include "kiv-zelvane/model/AuthenticationProfile.h"
#include "kiv-zelvane/model/Cluster.h"
#include "kiv-zelvane/model/DescribeAuthenticationProfilesResult.h"
#include "kiv-zelvane/model/DescribeClustersResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsResult.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmResult.h"
#include "kiv-zelvane/model/ResponseMetadata.h"
#include "kiv-zelvane/model/ZelvaneEnumerations.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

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

class ModelDump
{
public:
    std::string Text() const { return m_out.str(); }

    /// flag: 1 set, 0 unset, -1 a result's member (no flag).
    template <typename T> void Member(const std::string& path, const T& value, int flag)
    {
        if constexpr (std::is_enum_v<T>)
            Line(path, DumpEnum(value), flag);
        else if constexpr (std::is_same_v<T, std::string>)
            Line(path, Quoted(value), flag);
        else if constexpr (std::is_same_v<T, bool>)
            Line(path, value ? "true" : "false", flag);
        else if constexpr (std::is_arithmetic_v<T>)
            Line(path, Number(value), flag);
        else if constexpr (std::is_same_v<T, Utils::DateTime>)
            Line(path, value.WasParseSuccessful() ? Timestamp(value) : "invalid", flag);
        else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>)
        {
            Line(path, "{" + std::to_string(value.size()) + "}", flag);
            for (const auto& [key, entry] : value)
                Line(path + "[" + Quoted(key) + "]", Quoted(entry), -1);
        }
        else if constexpr (IsVector<T>::value)
        {
            Line(path, "[" + std::to_string(value.size()) + "]", flag);
            for (size_t i = 0; i < value.size(); ++i)
                Member(path + "[" + std::to_string(i) + "]", value[i], -1);
        }
        else
        {
            if (flag != -1)
                Line(path, "{}", flag);
            DumpMembers(*this, path + ".", value);
        }
    }

private:
    template <typename T> struct IsVector : std::false_type
    {
    };
    template <typename T> struct IsVector<std::vector<T>> : std::true_type
    {
    };

    void Line(const std::string& path, const std::string& value, int flag)
    {
        m_out << path << " = " << value << (flag == 1 ? " set" : flag == 0 ? " unset" : "") << "\n";
    }
    static std::string Timestamp(const Utils::DateTime& value)
    {
        char millis[8];
        std::snprintf(millis, sizeof(millis), ".%03d", static_cast<int>((value.Millis() % 1000 + 1000) % 1000));
        return value.ToGmtString("%Y-%m-%dT%H:%M:%S") + millis + "Z";
    }
    template <typename N> static std::string Number(N value)
    {
        char text[64];
        auto end = std::to_chars(text, text + sizeof(text), value).ptr;
        return std::string(text, end);
    }
    static std::string Quoted(const std::string& text)
    {
        std::string quoted = "\"";
        for (unsigned char c : text)
        {
            if (c == '"' || c == '\\')
                quoted += std::string("\\") + static_cast<char>(c);
            else if (c < 0x20 || c >= 0x7f)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
                quoted += escaped;
            }
            else
                quoted += static_cast<char>(c);
        }
        return quoted + "\"";
    }

    std::ostringstream m_out;
};

#define ZV_DUMP_RECORD_MEMBER(KIND, NAME, ...)                                                                         \
    dump.Member(prefix + #NAME, record.Get##NAME(), record.NAME##HasBeenSet());
#define ZV_DUMP_RESULT_MEMBER(KIND, NAME, ...) dump.Member(prefix + #NAME, record.Get##NAME(), -1);
#define ZV_DUMP_RECORD(TYPE, LIST)                                                                                     \
    inline void DumpMembers(ModelDump& dump, const std::string& prefix, const TYPE& record)                            \
    {                                                                                                                  \
        LIST(ZV_DUMP_RECORD_MEMBER, ZV_DUMP_RECORD_MEMBER)                                                             \
    }
#define ZV_DUMP_RESULT(TYPE, LIST)                                                                                     \
    inline void DumpMembers(ModelDump& dump, const std::string& prefix, const TYPE& record)                            \
    {                                                                                                                  \
        LIST(ZV_DUMP_RESULT_MEMBER, ZV_DUMP_RESULT_MEMBER)                                                             \
        dump.Member(prefix + "ResponseMetadata", record.GetResponseMetadata(), -1);                                    \
    }

ZV_DUMP_RECORD(LorpConfiguration, ZV_LORP_CONFIGURATION)
ZV_DUMP_RECORD(NetworkInterface, ZV_NETWORK_INTERFACE)
ZV_DUMP_RECORD(VpcEndpoint, ZV_VPC_ENDPOINT)
ZV_DUMP_RECORD(Endpoint, ZV_ENDPOINT)
ZV_DUMP_RECORD(PendingModifiedValues, ZV_PENDING_MODIFIED_VALUES)
ZV_DUMP_RECORD(RestoreStatus, ZV_RESTORE_STATUS)
ZV_DUMP_RECORD(DataTransferProgress, ZV_DATA_TRANSFER_PROGRESS)
ZV_DUMP_RECORD(HsmStatus, ZV_HSM_STATUS)
ZV_DUMP_RECORD(ClusterSnapshotCopyStatus, ZV_CLUSTER_SNAPSHOT_COPY_STATUS)
ZV_DUMP_RECORD(ElasticIpStatus, ZV_ELASTIC_IP_STATUS)
ZV_DUMP_RECORD(ResizeInfo, ZV_RESIZE_INFO)
ZV_DUMP_RECORD(ReservedNodeExchangeStatus, ZV_RESERVED_NODE_EXCHANGE_STATUS)
ZV_DUMP_RECORD(ClusterNode, ZV_CLUSTER_NODE)
ZV_DUMP_RECORD(SecondaryClusterInfo, ZV_SECONDARY_CLUSTER_INFO)
ZV_DUMP_RECORD(ClusterKelmRole, ZV_CLUSTER_KELM_ROLE)
ZV_DUMP_RECORD(ClusterParameterStatus, ZV_CLUSTER_PARAMETER_STATUS)
ZV_DUMP_RECORD(ClusterParameterGroupStatus, ZV_CLUSTER_PARAMETER_GROUP_STATUS)
ZV_DUMP_RECORD(ClusterSecurityGroupMembership, ZV_CLUSTER_SECURITY_GROUP_MEMBERSHIP)
ZV_DUMP_RECORD(DeferredMaintenanceWindow, ZV_DEFERRED_MAINTENANCE_WINDOW)
ZV_DUMP_RECORD(Tag, ZV_TAG)
ZV_DUMP_RECORD(VpcSecurityGroupMembership, ZV_VPC_SECURITY_GROUP_MEMBERSHIP)
ZV_DUMP_RECORD(Cluster, ZV_CLUSTER)
ZV_DUMP_RECORD(ResponseMetadata, ZV_RESPONSE_METADATA)
ZV_DUMP_RECORD(AuthenticationProfile, ZV_AUTHENTICATION_PROFILE)
ZV_DUMP_RESULT(DescribeAuthenticationProfilesResult, ZV_DESCRIBE_AUTHENTICATION_PROFILES_RESULT)
ZV_DUMP_RESULT(DescribeClustersResult, ZV_DESCRIBE_CLUSTERS_RESULT)
ZV_DUMP_RESULT(GetClusterCredentialsResult, ZV_GET_CLUSTER_CREDENTIALS_RESULT)
ZV_DUMP_RESULT(GetClusterCredentialsWithKelmResult, ZV_GET_CLUSTER_CREDENTIALS_WITH_KELM_RESULT)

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
