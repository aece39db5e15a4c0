// The request of GetCredentials: a temporary database user and password for a serverless workgroup.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"
#include "kiv-zelvane-serverless/ZelvaneServerlessRequest.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in body order.
#define ZVS_GET_CREDENTIALS_REQUEST(ZVS_MEMBER, ZVS_LIST)                                                              \
    ZVS_MEMBER(String, CustomDomainName, "customDomainName")                                                           \
    ZVS_MEMBER(String, DbName, "dbName")                                                                               \
    ZVS_MEMBER(Int32, DurationSeconds, "durationSeconds")                                                              \
    ZVS_MEMBER(String, WorkgroupName, "workgroupName")

class GetCredentialsRequest : public ZelvaneServerlessRequest
{
public:
    GetCredentialsRequest() = default;
    ~GetCredentialsRequest() override;

    /// "GetCredentials".
    const char* GetServiceRequestName() const override { return "GetCredentials"; }
    /// The set members as one JSON object, printed readable.
    std::string SerializePayload() const override;

    KIV_FORM_MEMBERS(GetCredentialsRequest, ZVS_GET_CREDENTIALS_REQUEST)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
