// KelmFactory: the plug-in, profile and browser OAuth2 creators, kept beside the plug-ins so that Core/ never includes
// the floor above it.
#include "DriverKelmSupport/Core/KelmFactory.h"

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Plugin/KelmBrowserAzureADOAuth2CredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmPluginFactory.h"
#include "DriverKelmSupport/Plugin/KelmProfileCredentialsProvider.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
std::shared_ptr<KelmPluginCredentialsProvider>
KelmFactory::CreatePluginCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config)
{
    KELM_LOG_FUNCTION_ENTRANCE(in_log, "KelmFactory", "CreatePluginCredentialsProvider");
    return KelmPluginFactory::CreatePlugin(Support::ovrin_wstring::CreateFromUTF8(in_config.GetPluginName()), in_log,
                                           in_config, std::map<std::string, std::string>());
}

std::shared_ptr<KelmProfileCredentialsProvider>
KelmFactory::CreateProfileCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config)
{
    KELM_LOG_FUNCTION_ENTRANCE(in_log, "KelmFactory", "CreateProfileCredentialsProvider");
    return std::make_shared<KelmProfileCredentialsProvider>(in_log, in_config);
}

std::shared_ptr<KelmBrowserAzureADOAuth2CredentialsProvider>
KelmFactory::CreateBrowserAzureADOAuth2CredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config)
{
    KELM_LOG_FUNCTION_ENTRANCE(in_log, "KelmFactory", "CreateBrowserAzureADOAuth2CredentialsProvider");
    // The creator makes exactly this class; its result is typed as the plug-in base.
    return std::static_pointer_cast<KelmBrowserAzureADOAuth2CredentialsProvider>(
        std::shared_ptr<KelmPluginCredentialsProvider>(KelmPluginFactory::CreateBrowserAzureADOAuth2Plugin(
            in_log, in_config, std::map<std::string, std::string>())));
}
} // namespace DriverKelmSupport
} // namespace Ovrin
