// KelmPluginFactory: makes an identity-provider plug-in from its name (Plugin/KelmPlugins.def).
#pragma once

#include <map>
#include <memory>
#include <string>

namespace Ovrin
{
namespace Support
{
class ILogger;
class ovrin_wstring;
} // namespace Support

namespace DriverKelmSupport
{
class KelmConfiguration;
class KelmPluginCredentialsProvider;

/// All static; no state. The argument map goes unchanged to the plug-in's constructor, whose errors pass through.
class KelmPluginFactory
{
public:
    using Creator = std::unique_ptr<KelmPluginCredentialsProvider> (*)(Support::ILogger*, const KelmConfiguration&,
                                                                       const std::map<std::string, std::string>&);

    /// The plug-in of the first row whose name equals in_name without regard to case (no trimming); for any other
    /// name the external plug-in, or, when the product switches external plug-ins off, the connection error "Plugin "
    /// + the name as given + " is not supported.".
    static std::unique_ptr<KelmPluginCredentialsProvider>
    CreatePlugin(const Support::ovrin_wstring& in_name, Support::ILogger* in_log, const KelmConfiguration& in_config,
                 const std::map<std::string, std::string>& in_arguments);

#define KELM_PLUGIN(NAME, CREATOR, CLASS)                                                                              \
    static std::unique_ptr<KelmPluginCredentialsProvider> CREATOR(                                                     \
        Support::ILogger* in_log, const KelmConfiguration& in_config,                                                  \
        const std::map<std::string, std::string>& in_arguments);
#include "DriverKelmSupport/Plugin/KelmPlugins.def"

    static std::unique_ptr<KelmPluginCredentialsProvider>
    CreateExternalPlugin(Support::ILogger* in_log, const KelmConfiguration& in_config,
                         const std::map<std::string, std::string>& in_arguments);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
