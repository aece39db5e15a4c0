// The credentials-provider base: the last-load time and its refresh test.
#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"

namespace Kiv
{
namespace Auth
{
KIVCredentialsProvider::KIVCredentialsProvider() = default;

KIVCredentialsProvider::~KIVCredentialsProvider() = default;

bool KIVCredentialsProvider::IsTimeToRefresh(long reloadFrequencyMs)
{
    return IsIntervalOver(Utils::DateTime::Now().Millis(), m_lastLoadTimeMs.load(), reloadFrequencyMs);
}

void KIVCredentialsProvider::Reload()
{
    m_lastLoadTimeMs = Utils::DateTime::Now().Millis();
}
} // namespace Auth
} // namespace Kiv
