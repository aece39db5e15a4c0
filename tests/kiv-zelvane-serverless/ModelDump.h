// The flat text dump (cloud/ModelDump.h) of the serverless model's records and results, written through each class's
// member list and public accessors, and the result readers of the operation table by operation name: what the reader
// tests, the client tests and the fake tests compare.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-zelvane-serverless/model/GetCredentialsResult.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessResults.h"

#include "cloud/ModelDump.h"

#include <string>

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// Found by argument-dependent lookup from the dump's templates: the value and its text, "" for 0 and for the hash of
// an unmodelled text.
#define ZVS_ENUM(ENUM)                                                                                                 \
    inline std::string DumpEnum(ENUM value)                                                                            \
    {                                                                                                                  \
        const char* text = "";                                                                                         \
        switch (value)                                                                                                 \
        {
#define ZVS_ENUM_VALUE(ENUM, ID, TEXT)                                                                                 \
    case ENUM::ID:                                                                                                     \
        text = TEXT;                                                                                                   \
        break;
#define ZVS_ENUM_END(ENUM)                                                                                             \
    default:                                                                                                           \
        break;                                                                                                         \
        }                                                                                                              \
        return std::to_string(static_cast<int>(value)) + " \"" + text + "\"";                                          \
        }
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.def"

using ModelDump = ::CloudTest::ModelDump;

#define ZVS_DUMP_RECORD_MEMBER(KIND, NAME, ...)                                                                        \
    dump.Member(prefix + #NAME, record.Get##NAME(), record.NAME##HasBeenSet());
#define ZVS_DUMP_RESULT_MEMBER(KIND, NAME, ...) dump.Member(prefix + #NAME, record.Get##NAME(), -1);
#define ZVS_DUMP_RECORD(TYPE, LIST)                                                                                    \
    inline void DumpMembers(ModelDump& dump, const std::string& prefix, const TYPE& record)                            \
    {                                                                                                                  \
        LIST(ZVS_DUMP_RECORD_MEMBER, ZVS_DUMP_RECORD_MEMBER)                                                           \
    }
#define ZVS_DUMP_RESULT(TYPE, LIST)                                                                                    \
    inline void DumpMembers(ModelDump& dump, const std::string& prefix, const TYPE& record)                            \
    {                                                                                                                  \
        LIST(ZVS_DUMP_RESULT_MEMBER, ZVS_DUMP_RESULT_MEMBER)                                                           \
        dump.Member(prefix + "RequestId", record.GetRequestId(), -1);                                                  \
    }

ZVS_DUMP_RECORD(NetworkInterface, ZVS_NETWORK_INTERFACE)
ZVS_DUMP_RECORD(VpcEndpoint, ZVS_VPC_ENDPOINT)
ZVS_DUMP_RECORD(Endpoint, ZVS_ENDPOINT)
ZVS_DUMP_RECORD(ConfigParameter, ZVS_CONFIG_PARAMETER)
ZVS_DUMP_RECORD(PerformanceTarget, ZVS_PERFORMANCE_TARGET)
ZVS_DUMP_RECORD(Workgroup, ZVS_WORKGROUP)
ZVS_DUMP_RECORD(ManagedWorkgroupListItem, ZVS_MANAGED_WORKGROUP_LIST_ITEM)
ZVS_DUMP_RECORD(Snapshot, ZVS_SNAPSHOT)
ZVS_DUMP_RECORD(RecoveryPoint, ZVS_RECOVERY_POINT)
ZVS_DUMP_RECORD(Tag, ZVS_TAG)
ZVS_DUMP_RECORD(Schedule, ZVS_SCHEDULE)
ZVS_DUMP_RECORD(CreateSnapshotScheduleActionParameters, ZVS_CREATE_SNAPSHOT_SCHEDULE_ACTION_PARAMETERS)
ZVS_DUMP_RECORD(TargetAction, ZVS_TARGET_ACTION)
ZVS_DUMP_RECORD(ScheduledActionResponse, ZVS_SCHEDULED_ACTION_RESPONSE)
ZVS_DUMP_RECORD(ScheduledActionAssociation, ZVS_SCHEDULED_ACTION_ASSOCIATION)
ZVS_DUMP_RECORD(SnapshotCopyConfiguration, ZVS_SNAPSHOT_COPY_CONFIGURATION)
ZVS_DUMP_RECORD(VpcSecurityGroupMembership, ZVS_VPC_SECURITY_GROUP_MEMBERSHIP)
ZVS_DUMP_RECORD(EndpointAccess, ZVS_ENDPOINT_ACCESS)
ZVS_DUMP_RECORD(Association, ZVS_ASSOCIATION)
ZVS_DUMP_RECORD(Namespace, ZVS_NAMESPACE)
ZVS_DUMP_RECORD(UsageLimit, ZVS_USAGE_LIMIT)
ZVS_DUMP_RECORD(ResourcePolicy, ZVS_RESOURCE_POLICY)
ZVS_DUMP_RECORD(TableRestoreStatus, ZVS_TABLE_RESTORE_STATUS)
ZVS_DUMP_RESULT(GetCredentialsResult, ZVS_GET_CREDENTIALS_RESULT)
#define ZVS_DUMP_RESULT_Own(NAME, RESULT_MEMBERS)
#define ZVS_DUMP_RESULT_Generated(NAME, RESULT_MEMBERS) ZVS_DUMP_RESULT(NAME##Result, RESULT_MEMBERS)
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) ZVS_DUMP_RESULT_##CLASSES(NAME, RESULT_MEMBERS)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"

/// The dump of a record or result, its members' paths from its top.
template <typename T> std::string Dump(const T& value)
{
    ModelDump dump;
    DumpMembers(dump, "", value);
    return dump.Text();
}

/// One row of the operation table as the tests see it: its name, its result's member list, and its result read from
/// an answer (into a new result, then the same answer again when twice) and dumped.
struct OperationResult
{
    using Answer = NorviaWebServiceResult<Utils::Json::JsonValue>;
    const char* operation;
    const char* resultMembers;
    std::string (*readAndDump)(const Answer& answer, bool twice);
};

template <typename Result> std::string ReadAndDump(const OperationResult::Answer& answer, bool twice)
{
    Result result(answer);
    if (twice)
        result = answer;
    return Dump(result);
}

inline constexpr OperationResult OPERATION_RESULTS[] = {
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) {#NAME, #RESULT_MEMBERS, &ReadAndDump<NAME##Result>},
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
};

/// The row of an operation; null for a name the table lacks.
inline const OperationResult* FindOperationResult(const std::string& operation)
{
    for (const OperationResult& row : OPERATION_RESULTS)
        if (operation == row.operation)
            return &row;
    return nullptr;
}
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
