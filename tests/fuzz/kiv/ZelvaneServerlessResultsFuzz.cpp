// Fuzz target: any text as the serverless service's JSON answer, read into the result of every operation (and through
// them every record), with and without its request id header. Reading never fails: a record member's flag only rises
// from its key, a member whose flag is down keeps its new value, an enumeration read without the SDK is 0 or a value
// of its table, a text timestamp is invalid only when read, the request id only comes from the header, and reading
// the same answer a second time keeps the texts and appends to the lists.
#include "../FuzzRequire.h"
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-zelvane-serverless/model/GetCredentialsResult.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessResults.h"

#include <stdint.h>

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

using namespace Kiv::ZelvaneServerless::Model;

namespace
{
// Whether the text names the key (or holds an escape through which a key may be written).
bool mentions(const std::string& text, const char* name)
{
    return text.find(name) != std::string::npos || text.find("\\u") != std::string::npos;
}

// Whether a value is as a new record holds it.
bool IsNew(const std::string& value)
{
    return value.empty();
}
// Both halves are needed: a time that failed to parse is not new, whatever its milliseconds are.
bool IsNew(const Kiv::Utils::DateTime& value)
{
    return value.Millis() == 0 && value.WasParseSuccessful();
}
template <typename T> std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, bool> IsNew(T value)
{
    return value == T{};
}
template <typename T> bool IsNew(const std::vector<T>& values)
{
    return values.empty();
}

// The enumerations' ranges without the SDK: 0 or a value of the table.
#define ZVS_ENUM(ENUM)                                                                                                 \
    [[maybe_unused]] bool InRange(ENUM value)                                                                          \
    {                                                                                                                  \
        return static_cast<int>(value) >= 0 && static_cast<size_t>(value) <= std::size(ENUM##Mapper::VALUE_HASHES);    \
    }
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.def"

// The empty overloads end the recursion: a text, a time or a number has nothing further to check,
// yet the member macros call Check on a value whatever its type.
void Check(const std::string&, const std::string&) {}
void Check(const std::string&, const Kiv::Utils::DateTime&) {}
template <typename T> std::enable_if_t<std::is_arithmetic_v<T>> Check(const std::string&, T) {}
// InRange has one overload per enumeration and must be declared above this template, since the
// enumerations come from another namespace and a later declaration here would not be found. The
// bound includes the table's size because 0 stands apart from the entries: a table of 3 hashes
// allows 0 to 3.
template <typename T> std::enable_if_t<std::is_enum_v<T>> Check(const std::string&, T value)
{
    OvrinFuzz::Require(InRange(value), "an enumeration read without the SDK is 0 or a value of its table");
}

// Every record: declared first, since records nest.
#define ZVS_FUZZ_DECLARE(TYPE, LIST)                                                                                   \
    [[maybe_unused]] bool IsNew(const TYPE& record);                                                                   \
    void Check(const std::string& text, const TYPE& record);
// Pairs each record with the macro that lists its members, used once for the declarations and once
// for the definitions. A record that is left out has no IsNew or Check overload, so a member or
// list of its type stops the build.
#define ZVS_FUZZ_RECORDS(RECORD)                                                                                       \
    RECORD(NetworkInterface, ZVS_NETWORK_INTERFACE)                                                                    \
    RECORD(VpcEndpoint, ZVS_VPC_ENDPOINT)                                                                              \
    RECORD(Endpoint, ZVS_ENDPOINT)                                                                                     \
    RECORD(ConfigParameter, ZVS_CONFIG_PARAMETER)                                                                      \
    RECORD(PerformanceTarget, ZVS_PERFORMANCE_TARGET)                                                                  \
    RECORD(Workgroup, ZVS_WORKGROUP)                                                                                   \
    RECORD(ManagedWorkgroupListItem, ZVS_MANAGED_WORKGROUP_LIST_ITEM)                                                  \
    RECORD(Snapshot, ZVS_SNAPSHOT)                                                                                     \
    RECORD(RecoveryPoint, ZVS_RECOVERY_POINT)                                                                          \
    RECORD(Tag, ZVS_TAG)                                                                                               \
    RECORD(Schedule, ZVS_SCHEDULE)                                                                                     \
    RECORD(CreateSnapshotScheduleActionParameters, ZVS_CREATE_SNAPSHOT_SCHEDULE_ACTION_PARAMETERS)                     \
    RECORD(TargetAction, ZVS_TARGET_ACTION)                                                                            \
    RECORD(ScheduledActionResponse, ZVS_SCHEDULED_ACTION_RESPONSE)                                                     \
    RECORD(ScheduledActionAssociation, ZVS_SCHEDULED_ACTION_ASSOCIATION)                                               \
    RECORD(SnapshotCopyConfiguration, ZVS_SNAPSHOT_COPY_CONFIGURATION)                                                 \
    RECORD(VpcSecurityGroupMembership, ZVS_VPC_SECURITY_GROUP_MEMBERSHIP)                                              \
    RECORD(EndpointAccess, ZVS_ENDPOINT_ACCESS)                                                                        \
    RECORD(Association, ZVS_ASSOCIATION)                                                                               \
    RECORD(Namespace, ZVS_NAMESPACE)                                                                                   \
    RECORD(UsageLimit, ZVS_USAGE_LIMIT)                                                                                \
    RECORD(ResourcePolicy, ZVS_RESOURCE_POLICY)                                                                        \
    RECORD(TableRestoreStatus, ZVS_TABLE_RESTORE_STATUS)
// These declarations must stand before the list template below. Its inner Check call finds the
// functions visible at that point, or those in the namespaces of its argument types, and the
// record types do not live in this unnamed namespace.
ZVS_FUZZ_RECORDS(ZVS_FUZZ_DECLARE)

template <typename T> void Check(const std::string& text, const std::vector<T>& values)
{
    for (const T& value : values)
        Check(text, value);
}

// A member is fresh only if its flag is down and its value is new, so an empty text that raised
// its flag makes the record not new. The trailing dots take any further arguments of a list entry.
#define ZVS_FUZZ_FRESH(KIND, NAME, KEY, ...) fresh = fresh && !record.NAME##HasBeenSet() && IsNew(record.Get##NAME());
// The first two checks cover both states of the flag: up needs the key somewhere in the text, down
// needs the new value. The last line then goes into the value in both states, so nested records
// and lists have their own members checked too.
#define ZVS_FUZZ_MEMBER(KIND, NAME, KEY, ...)                                                                          \
    OvrinFuzz::Require(!record.NAME##HasBeenSet() || mentions(text, KEY), "a flag only rises from its key");           \
    OvrinFuzz::Require(record.NAME##HasBeenSet() || IsNew(record.Get##NAME()), "a member whose flag is down is new");  \
    Check(text, record.Get##NAME());
// LIST takes one macro for plain members and one for lists. Records have a flag for both, and the
// overloads sort out the types, so the same macro is passed twice. The expansions rely on the
// names record, fresh and text used here.
#define ZVS_FUZZ_DEFINE(TYPE, LIST)                                                                                    \
    bool IsNew(const TYPE& record)                                                                                     \
    {                                                                                                                  \
        bool fresh = true;                                                                                             \
        LIST(ZVS_FUZZ_FRESH, ZVS_FUZZ_FRESH)                                                                           \
        return fresh;                                                                                                  \
    }                                                                                                                  \
    void Check(const std::string& text, const TYPE& record)                                                            \
    {                                                                                                                  \
        LIST(ZVS_FUZZ_MEMBER, ZVS_FUZZ_MEMBER)                                                                         \
    }
ZVS_FUZZ_RECORDS(ZVS_FUZZ_DEFINE)

using Answer = Kiv::NorviaWebServiceResult<Kiv::Utils::Json::JsonValue>;

// Only texts are compared. For other types the constexpr branch is dropped at compile time, so a
// record needs no operator==.
template <typename T> void ExpectTheSameText(const T& once, const T& twice)
{
    if constexpr (std::is_same_v<T, std::string>)
        OvrinFuzz::Require(twice == once, "a text read again is the same");
}

// A result's records checked; read again from the same answer, its texts stay and its lists double.
#define ZVS_FUZZ_RESULT_MEMBER(KIND, NAME, KEY, ...)                                                                   \
    Check(text, once.Get##NAME());                                                                                     \
    ExpectTheSameText(once.Get##NAME(), twice.Get##NAME());                                                            \
    OvrinFuzz::Require(IsNew(once.Get##NAME()) || mentions(text, KEY), "a member only from its key");
// The list was read two times into one object: 3 elements in once must be 6 in twice, and an empty
// list stays empty.
#define ZVS_FUZZ_RESULT_LIST(KIND, NAME, KEY, ...)                                                                     \
    Check(text, once.Get##NAME());                                                                                     \
    OvrinFuzz::Require(twice.Get##NAME().size() == 2 * once.Get##NAME().size(), "a list read again is appended to");
#define ZVS_FUZZ_RESULT_Own(NAME, RESULT_MEMBERS)
// once is built from the answer; twice is built the same way and then assigned the same answer, so
// it has been read into two times. The braces let each operation reuse the two names, which the
// member macros expect.
#define ZVS_FUZZ_RESULT_Generated(NAME, RESULT_MEMBERS)                                                                \
    {                                                                                                                  \
        const NAME##Result once(answer);                                                                               \
        NAME##Result twice(answer);                                                                                    \
        twice = answer;                                                                                                \
        RESULT_MEMBERS(ZVS_FUZZ_RESULT_MEMBER, ZVS_FUZZ_RESULT_LIST)                                                   \
        OvrinFuzz::Require(once.GetRequestId() == requestId, "the request id only from its header");                   \
    }

// text must be the input that answer was parsed from, and requestId the header's value, or empty
// when there is no header. The macros use the three parameters by these names.
void ReadEveryResult(const std::string& text, const Answer& answer, const std::string& requestId)
{
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) ZVS_FUZZ_RESULT_##CLASSES(NAME, RESULT_MEMBERS)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"

    const GetCredentialsResult credentials(answer);
    OvrinFuzz::Require(credentials.GetDbUser().empty() || mentions(text, "dbUser"), "a user only from dbUser");
    OvrinFuzz::Require(credentials.GetDbPassword().empty() || mentions(text, "dbPassword"),
                       "a password only from dbPassword");
    // Unlike the timestamps inside records, which may turn out invalid, this one must be valid for
    // any input, a failed parse of the body included.
    OvrinFuzz::Require(credentials.GetExpiration().WasParseSuccessful(), "the expiration is always valid");
    // The member is judged by its value: 0 milliseconds is the default, so an expiration read as 0
    // passes without a look at the key.
    OvrinFuzz::Require(credentials.GetExpiration().Millis() == 0 || mentions(text, "expiration"),
                       "an expiration only from expiration");
    OvrinFuzz::Require(credentials.GetNextRefreshTime().Millis() == 0 || mentions(text, "nextRefreshTime"),
                       "a refresh time only from nextRefreshTime");
    // Equality covers both passes: without the header the id must be empty, even if the body holds
    // something like one.
    OvrinFuzz::Require(credentials.GetRequestId() == requestId, "the request id only from its header");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    // Parsed once and used for both passes; whether the text was valid JSON is not asked, so a
    // failed parse is read as well.
    const Kiv::Utils::Json::JsonValue body(text);
    for (bool withHeader : {false, true})
    {
        Kiv::Http::HeaderValueCollection headers;
        if (withHeader)
            headers["x-nrvn-requestid"] = "rid";
        ReadEveryResult(text, Answer(body, headers), withHeader ? "rid" : "");
    }
    return 0;
}
