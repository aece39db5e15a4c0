// One named profile of the shared files.
#include "kiv-sdk-core/config/Profile.h"

namespace Kiv
{
namespace Config
{
bool Profile::SsoSession::operator==(const SsoSession& other) const
{
    return m_name == other.m_name && m_ssoRegion == other.m_ssoRegion && m_ssoStartUrl == other.m_ssoStartUrl &&
           m_keyValPairs == other.m_keyValPairs;
}

std::string Profile::GetValue(const std::string& key) const
{
    auto found = m_allKeyValPairs.find(key);
    return found != m_allKeyValPairs.end() ? found->second : std::string();
}
} // namespace Config
} // namespace Kiv
