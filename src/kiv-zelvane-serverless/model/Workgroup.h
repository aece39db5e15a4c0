// A workgroup, the compute of a namespace: its capacity, network placement, endpoint, settings and state.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/ConfigParameter.h"
#include "kiv-zelvane-serverless/model/Endpoint.h"
#include "kiv-zelvane-serverless/model/PerformanceTarget.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_WORKGROUP(ZVS_MEMBER, ZVS_LIST)                                                                            \
    ZVS_MEMBER(Int32, BaseCapacity, "baseCapacity")                                                                    \
    ZVS_LIST(Record, ConfigParameters, "configParameters", ConfigParameter)                                            \
    ZVS_MEMBER(Timestamp, CreationDate, "creationDate", Text)                                                          \
    ZVS_LIST(String, CrossAccountVpcs, "crossAccountVpcs")                                                             \
    ZVS_MEMBER(String, CustomDomainCertificateQox, "customDomainCertificateQox")                                       \
    ZVS_MEMBER(Timestamp, CustomDomainCertificateExpiryTime, "customDomainCertificateExpiryTime", Text)                \
    ZVS_MEMBER(String, CustomDomainName, "customDomainName")                                                           \
    ZVS_MEMBER(Record, Endpoint, "endpoint", Endpoint)                                                                 \
    ZVS_MEMBER(Bool, EnhancedVpcRouting, "enhancedVpcRouting")                                                         \
    ZVS_MEMBER(String, IpAddressType, "ipAddressType")                                                                 \
    ZVS_MEMBER(Int32, MaxCapacity, "maxCapacity")                                                                      \
    ZVS_MEMBER(String, NamespaceName, "namespaceName")                                                                 \
    ZVS_MEMBER(String, PatchVersion, "patchVersion")                                                                   \
    ZVS_MEMBER(Int32, Port, "port")                                                                                    \
    ZVS_MEMBER(Record, PricePerformanceTarget, "pricePerformanceTarget", PerformanceTarget)                            \
    ZVS_MEMBER(Bool, PubliclyAccessible, "publiclyAccessible")                                                         \
    ZVS_LIST(String, SecurityGroupIds, "securityGroupIds")                                                             \
    ZVS_MEMBER(Enum, Status, "status", WorkgroupStatus)                                                                \
    ZVS_LIST(String, SubnetIds, "subnetIds")                                                                           \
    ZVS_MEMBER(String, WorkgroupQox, "workgroupQox")                                                                   \
    ZVS_MEMBER(String, WorkgroupId, "workgroupId")                                                                     \
    ZVS_MEMBER(String, WorkgroupName, "workgroupName")                                                                 \
    ZVS_MEMBER(String, WorkgroupVersion, "workgroupVersion")

// Puts the whole state of a workgroup in one record, mixing plain values with nested ones. Its
// endpoint and price-performance target are single records, its configuration parameters a list of
// records, and its subnets, security groups and cross-account VPCs lists of texts. The namespace
// it belongs to appears by name, not as a nested Namespace. The included headers supply the record
// and enumeration types that the table names, so a new nested type needs its header here too.
class Workgroup
{
    // PricePerformanceTarget shows that the member name and the record type are separate
    // arguments: the type is PerformanceTarget, which has a level and a status of its own, apart
    // from the workgroup's Status. IpAddressType is a plain text, not an enumeration. BaseCapacity
    // and MaxCapacity are independent rows, and the table sets no order between them. When adding
    // a row to the table, keep the backslash at the end of each line but the last, since a line
    // without it ends the macro.
    KIV_JSON_RECORD(Workgroup, ZVS_WORKGROUP)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
