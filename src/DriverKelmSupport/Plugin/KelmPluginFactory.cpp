// KelmPluginFactory: the name table's lookup and the creators of its rows.
#include "DriverKelmSupport/Plugin/KelmPluginFactory.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmMessageKeys.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Plugin/KelmAdfsCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmAzureCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmBrowserAzureADOAuth2CredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmBrowserAzureCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmBrowserSamlCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmExternalCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmJwtBasicCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmOktaCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmPingCredentialsProvider.h"
#include "Support/ovrin_wstring.h"
#include "kiv-sdk-core/utils/StringUtils.h"

#include <array>

namespace Ovrin
{
namespace DriverKelmSupport
{
using Support::ovrin_wstring;

namespace
{
// Turns a plug-in name into a credentials provider. One row list is expanded three times, into the
// row count, the lookup table and the creator functions, so a new row reaches all three together.
// CreatePlugin searches the table and calls the matching row's creator; a name without a row goes
// to the external provider unless external plug-ins are disabled.
constexpr char FACTORY_LOG_CLASS[] = "KelmPluginFactory";

// Pairs a name with the function that builds its provider; the name is a bare pointer, so it must
// refer to text that lives as long as the table.
struct PluginRow
{
    const char* name;
    KelmPluginFactory::Creator creator;
};

// Fixes the array's size from the list itself, so the table has neither spare nor missing rows.
constexpr std::size_t PLUGIN_ROWS = 0
#define KELM_PLUGIN(NAME, CREATOR, CLASS) +1
#include "DriverKelmSupport/Plugin/KelmPlugins.def"
    ;

// The outer braces belong to std::array and the inner ones to the array it wraps. Row order is
// search order: if two names differ only in case, the earlier row wins.
constexpr std::array<PluginRow, PLUGIN_ROWS> PLUGINS = {{
#define KELM_PLUGIN(NAME, CREATOR, CLASS) {NAME, &KelmPluginFactory::CREATOR},
#include "DriverKelmSupport/Plugin/KelmPlugins.def"
}};
} // namespace

std::unique_ptr<KelmPluginCredentialsProvider>
KelmPluginFactory::CreatePlugin(const ovrin_wstring& in_name, Support::ILogger* in_log,
                                const KelmConfiguration& in_config,
                                const std::map<std::string, std::string>& in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(in_log, FACTORY_LOG_CLASS, "CreatePlugin");
    for (const PluginRow& row : PLUGINS)
    {
        // ASCII letters without regard to case, whatever the locale ("PING" is Ping under a Turkish one too).
        if (Kiv::Utils::StringUtils::CaselessCompare(in_name.GetAsUTF8().c_str(), row.name))
            return row.creator(in_log, in_config, in_arguments);
    }
    // Reached only when no row matched, so disabling external plug-ins does not affect the names
    // in the table.
    if (KelmUtils::GetDisableExternalPlugin())
    {
        KelmUtils::ThrowConnectionExceptionWithInfo(ovrin_wstring("Plugin ") + in_name +
                                                        ovrin_wstring(" is not supported."),
                                                    Msg::DriverKelmSupport::KelmConnectionError);
    }
    // The unmatched name is not passed on; the external provider gets only the configuration and
    // the arguments.
    return CreateExternalPlugin(in_log, in_config, in_arguments);
}

// Defines one creator per row. CLASS must have a constructor taking these three arguments and
// derive from KelmPluginCredentialsProvider, or the returned pointer does not convert.
#define KELM_PLUGIN(NAME, CREATOR, CLASS)                                                                              \
    std::unique_ptr<KelmPluginCredentialsProvider> KelmPluginFactory::CREATOR(                                         \
        Support::ILogger* in_log, const KelmConfiguration& in_config,                                                  \
        const std::map<std::string, std::string>& in_arguments)                                                        \
    {                                                                                                                  \
        KELM_LOG_FUNCTION_ENTRANCE(in_log, FACTORY_LOG_CLASS, #CREATOR);                                               \
        return std::make_unique<CLASS>(in_log, in_config, in_arguments);                                               \
    }
#include "DriverKelmSupport/Plugin/KelmPlugins.def"

// Written out by hand as the fallback; a row naming this same creator would define it twice.
std::unique_ptr<KelmPluginCredentialsProvider>
KelmPluginFactory::CreateExternalPlugin(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                        const std::map<std::string, std::string>& in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(in_log, FACTORY_LOG_CLASS, "CreateExternalPlugin");
    return std::make_unique<KelmExternalCredentialsProvider>(in_log, in_config, in_arguments);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
