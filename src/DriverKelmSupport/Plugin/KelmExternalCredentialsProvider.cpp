// KelmExternalCredentialsProvider: an empty sign-in.
#include "DriverKelmSupport/Plugin/KelmExternalCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char EXTERNAL_LOG_CLASS[] = "KelmExternalCredentialsProvider";
} // namespace

KelmExternalCredentialsProvider::KelmExternalCredentialsProvider(Support::ILogger* in_log,
                                                                 const KelmConfiguration& in_config,
                                                                 const std::map<std::string, std::string>& in_arguments)
    : KelmSamlPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, EXTERNAL_LOG_CLASS, "KelmExternalCredentialsProvider");
    InitArgumentsMap();
}

KelmExternalCredentialsProvider::~KelmExternalCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, EXTERNAL_LOG_CLASS, "~KelmExternalCredentialsProvider");
}

void KelmExternalCredentialsProvider::ValidateArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, EXTERNAL_LOG_CLASS, "ValidateArgumentsMap");
}

void KelmExternalCredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, EXTERNAL_LOG_CLASS, "InitArgumentsMap");
    KelmSamlPluginCredentialsProvider::InitArgumentsMap();
}

std::string KelmExternalCredentialsProvider::GetSamlAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, EXTERNAL_LOG_CLASS, "GetSamlAssertion");
    // No external program is run on this platform.
    return std::string();
}
} // namespace DriverKelmSupport
} // namespace Ovrin
