// The provider chain: the last good provider first, under the reader side of the chain's lock; a walk of the whole
// list under its writer side.
#include "kiv-sdk-core/auth/KIVCredentialsProviderChain.h"

namespace Kiv
{
namespace Auth
{
namespace
{
// What the chain hands out: both the access key id and the secret key.
bool IsComplete(const KIVCredentials& credentials)
{
    return !credentials.GetKIVAccessKeyId().empty() && !credentials.GetKIVSecretKey().empty();
}
} // namespace

KIVCredentialsProviderChain::KIVCredentialsProviderChain() = default;

KIVCredentialsProviderChain::~KIVCredentialsProviderChain() = default;

KIVCredentials KIVCredentialsProviderChain::GetKIVCredentials()
{
    Utils::Threading::ReaderLockGuard guard(m_lastGoodProviderLock);
    if (m_lastGoodProvider)
    {
        KIVCredentials credentials = m_lastGoodProvider->GetKIVCredentials();
        if (IsComplete(credentials))
            return credentials;
    }
    guard.UpgradeToWriterLock();
    for (const std::shared_ptr<KIVCredentialsProvider>& provider : m_providers)
    {
        KIVCredentials credentials = provider->GetKIVCredentials();
        if (IsComplete(credentials))
        {
            m_lastGoodProvider = provider;
            return credentials;
        }
    }
    return KIVCredentials();
}
} // namespace Auth
} // namespace Kiv
