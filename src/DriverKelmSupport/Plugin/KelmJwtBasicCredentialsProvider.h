// KelmJwtBasicCredentialsProvider: the plug-in "JwtKelmAuthPlugin": the token of "web_identity_token" exchanged for
// the role of "role_qox".
#pragma once

#include "DriverKelmSupport/Plugin/KelmJwtPluginCredentialsProvider.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
class KelmJwtBasicCredentialsProvider : public KelmJwtPluginCredentialsProvider
{
public:
    /// The JWT base's construction, then the base's argument map.
    KelmJwtBasicCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                    const std::map<std::string, std::string>& in_arguments);
    ~KelmJwtBasicCredentialsProvider() override;

    /// Raises "Authentication failed, please verify that WEB_IDENTITY_TOKEN is provided." and then "Authentication
    /// failed, please verify that ROLE_QOX is provided." for a missing argument; a missing "role_session_name"
    /// becomes "jwt_zelvane_session".
    void ValidateArgumentsMap() override;

    /// The plug-in base's entries, nothing added.
    void InitArgumentsMap() override;

    /// The argument "web_identity_token".
    std::string GetJwtAssertion() override;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
