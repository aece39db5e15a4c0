// The request of DescribeAuthenticationProfiles: the stored authentication profiles, or the one named.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"
#include "kiv-zelvane/ZelvaneRequest.h"

#include <string>
#include <tuple>
#include <utility>

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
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

    const std::string& GetAuthenticationProfileName() const { return m_AuthenticationProfileName.Get(); }
    bool AuthenticationProfileNameHasBeenSet() const { return m_AuthenticationProfileName.IsSet(); }
    void SetAuthenticationProfileName(std::string value) { m_AuthenticationProfileName.Set(std::move(value)); }

    /// The form fields in declaration order.
    static constexpr auto FormFields()
    {
        return std::make_tuple(Utils::Query::Field(
            "AuthenticationProfileName", &DescribeAuthenticationProfilesRequest::m_AuthenticationProfileName));
    }

private:
    Utils::FlaggedValue<std::string> m_AuthenticationProfileName;
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
