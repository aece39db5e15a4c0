// A flat text dump of the management model's records and results, one line per member ("<path> = <value>", with
// "set" or "unset" after a record's members), written through each class's member list and public accessors: what
// the reader tests compare, row by row and against the golden dumps of full answers. The dump also notes which
// members it found present ("<class>.<member>": a record's flag raised, a result's member other than new).
#pragma once

#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <set>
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

class ModelDump;
template <typename T> std::string Dump(const T& value);

class ModelDump
{
public:
    std::string Text() const { return m_out.str(); }
    /// The members found present, "<class>.<member>".
    const std::set<std::string>& Present() const { return m_present; }

    /// Notes a record's member present when its flag is up.
    void NoteFlag(const char* owner, const char* member, bool set)
    {
        if (set)
            m_present.insert(std::string(owner) + "." + member);
    }
    /// Notes a result's member present when it differs from a new one.
    template <typename T> void NoteValue(const char* owner, const char* member, const T& value)
    {
        if (!IsNew(value))
            m_present.insert(std::string(owner) + "." + member);
    }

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
    template <typename T> static bool IsNew(const T& value)
    {
        if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>)
            return value == T{};
        else if constexpr (std::is_same_v<T, Utils::DateTime>)
            return value.Millis() == 0 && value.WasParseSuccessful();
        else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::map<std::string, std::string>> ||
                           IsVector<T>::value)
            return value.empty();
        else
            return Dump(value) == Dump(T());
    }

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
    std::set<std::string> m_present;
};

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
