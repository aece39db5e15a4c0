// KelmFactory: the plug-in and profile creators, kept beside the plug-ins so that Core/ never includes the floor above
// it.
#include "DriverKelmSupport/Core/KelmFactory.h"

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Core/KelmLogging.h"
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
} // namespace DriverKelmSupport
} // namespace Ovrin
