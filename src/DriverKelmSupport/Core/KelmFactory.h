// KelmFactory: where the driver's connection obtains the credentials provider of a cloud-identity login.
#pragma once

#include <memory>

namespace Kiv
{
namespace Auth
{
class KIVCredentialsProvider;
}
} // namespace Kiv

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
class KelmBrowserAzureADOAuth2CredentialsProvider;
class KelmConfiguration;
class KelmPluginCredentialsProvider;
class KelmProfileCredentialsProvider;

/// All static; every call returns a new provider (two share no cache). Nothing is checked here.
class KelmFactory
{
public:
    /// The SDK's fixed-credentials provider over the configuration's access key id, secret key and session token;
    /// empty keys give empty credentials.
    static std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>
    CreateStaticCredentialsProvider(const KelmConfiguration& in_config);

    /// The SDK's instance-metadata provider, refreshed every 5 minutes.
    static std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> CreateInstanceProfileCredentialsProvider();

    /// The SDK's default provider chain.
    static std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> CreateDefaultCredentialsProvider();

    /// The plug-in of the configuration's plug-in name ("ADFS" when none is set) with an empty argument map, made by
    /// KelmPluginFactory::CreatePlugin, whose errors pass through. Defined in Plugin/, the floor of the plug-ins.
    static std::shared_ptr<KelmPluginCredentialsProvider>
    CreatePluginCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config);

    /// The provider of the configuration's named profile (Plugin/KelmProfileCredentialsProvider.h). Defined in
    /// Plugin/ beside the plug-in creator, since a profile may name a plug-in.
    static std::shared_ptr<KelmProfileCredentialsProvider>
    CreateProfileCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config);

    /// The browser OAuth2 plug-in with an empty argument map (KelmPluginFactory::CreateBrowserAzureADOAuth2Plugin),
    /// whose access token is for the warehouse server's own login. Defined in Plugin/.
    static std::shared_ptr<KelmBrowserAzureADOAuth2CredentialsProvider>
    CreateBrowserAzureADOAuth2CredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
