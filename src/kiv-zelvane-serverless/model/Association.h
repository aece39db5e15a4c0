// A custom domain name tied to a workgroup, with the certificate that serves it and when that expires.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_ASSOCIATION(ZVS_MEMBER, ZVS_LIST)                                                                          \
    ZVS_MEMBER(String, CustomDomainCertificateQox, "customDomainCertificateQox")                                       \
    ZVS_MEMBER(Timestamp, CustomDomainCertificateExpiryTime, "customDomainCertificateExpiryTime", Text)                \
    ZVS_MEMBER(String, CustomDomainName, "customDomainName")                                                           \
    ZVS_MEMBER(String, WorkgroupName, "workgroupName")

class Association
{
    KIV_JSON_RECORD(Association, ZVS_ASSOCIATION)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
