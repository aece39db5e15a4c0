// The request of DescribeAuthenticationProfiles: the stored authentication profiles, or the one named.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"
#include "kiv-zelvane/ZelvaneRequest.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in form order.
#define ZV_DESCRIBE_AUTHENTICATION_PROFILES_REQUEST(ZV_MEMBER, ZV_LIST)                                                \
    ZV_MEMBER(String, AuthenticationProfileName, "AuthenticationProfileName")

class DescribeAuthenticationProfilesRequest : public ZelvaneRequest
{
public:
    DescribeAuthenticationProfilesRequest() = default;
    ~DescribeAuthenticationProfilesRequest() override;

    /// "DescribeAuthenticationProfiles".
    const char* GetServiceRequestName() const override { return "DescribeAuthenticationProfiles"; }
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

    KIV_FORM_MEMBERS(DescribeAuthenticationProfilesRequest, ZV_DESCRIBE_AUTHENTICATION_PROFILES_REQUEST)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
