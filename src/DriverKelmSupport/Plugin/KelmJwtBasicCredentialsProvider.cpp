// KelmJwtBasicCredentialsProvider: the two required arguments, the session name's default and the token's source.
#include "DriverKelmSupport/Plugin/KelmJwtBasicCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "DriverKelmSupport/Plugin/KelmRequiredArguments.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char JWT_BASIC_LOG_CLASS[] = "KelmJwtBasicCredentialsProvider";
constexpr char DEFAULT_ROLE_SESSION_NAME[] = "jwt_zelvane_session";

constexpr KelmRequiredArgument REQUIRED[] = {
    {ARG_WEB_IDENTITY_TOKEN, "Authentication failed, please verify that WEB_IDENTITY_TOKEN is provided."},
    {ARG_ROLE_QOX, "Authentication failed, please verify that ROLE_QOX is provided."},
};
} // namespace

KelmJwtBasicCredentialsProvider::KelmJwtBasicCredentialsProvider(Support::ILogger* in_log,
                                                                 const KelmConfiguration& in_config,
                                                                 const std::map<std::string, std::string>& in_arguments)
    : KelmJwtPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_BASIC_LOG_CLASS, "KelmJwtBasicCredentialsProvider");
    InitArgumentsMap();
}

KelmJwtBasicCredentialsProvider::~KelmJwtBasicCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_BASIC_LOG_CLASS, "~KelmJwtBasicCredentialsProvider");
}

void KelmJwtBasicCredentialsProvider::ValidateArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_BASIC_LOG_CLASS, "ValidateArgumentsMap");
    RequireArguments(m_argsMap, REQUIRED);
    if (m_argsMap.end() == m_argsMap.find(ARG_ROLE_SESSION_NAME))
        m_argsMap[ARG_ROLE_SESSION_NAME] = DEFAULT_ROLE_SESSION_NAME;
}

void KelmJwtBasicCredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_BASIC_LOG_CLASS, "InitArgumentsMap");
    KelmJwtPluginCredentialsProvider::InitArgumentsMap();
}

std::string KelmJwtBasicCredentialsProvider::GetJwtAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_BASIC_LOG_CLASS, "GetJwtAssertion");
    const auto token = m_argsMap.find(ARG_WEB_IDENTITY_TOKEN);
    return m_argsMap.end() == token ? std::string() : token->second;
}
} // namespace DriverKelmSupport
} // namespace Ovrin
