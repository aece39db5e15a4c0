// Instance-profile credentials: a reload after the refresh interval, when none are held, or shortly before they
// expire.
#include "kiv-sdk-core/auth/InstanceProfileCredentialsProvider.h"

#include "kiv-sdk-core/config/HostixInstanceProfileConfigLoader.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Auth
{
namespace
{
const char* const INSTANCE_PROFILE_PROVIDER_TAG = "InstanceProfileCredentialsProvider";
const char* const INSTANCE_PROFILE_NAME = "InstanceProfile";
const int64_t EXPIRATION_GRACE_MS = 5000;

// The instance profile's credentials, if the loader holds the profile.
const KIVCredentials* FindInstanceCredentials(const Config::HostixInstanceProfileConfigLoader& loader)
{
    // The pointer handed out refers to the loader's own data. Use it only under m_credentialsLock
    // and do not keep it across a Load.
    const auto& profiles = loader.GetProfiles();
    auto profile = profiles.find(INSTANCE_PROFILE_NAME);
    return profile != profiles.end() ? &profile->second.GetCredentials() : nullptr;
}
} // namespace

// Load is not called here; it runs from GetKIVCredentials when a refresh is due.
InstanceProfileCredentialsProvider::InstanceProfileCredentialsProvider(long refreshRateMs)
    : m_hostixMetadataConfigLoader(std::make_shared<Config::HostixInstanceProfileConfigLoader>()),
      m_loadFrequencyMs(refreshRateMs)
{
    KIV_LOGSTREAM_INFO(INSTANCE_PROFILE_PROVIDER_TAG,
                       "Creating Instance with default HostixMetadataClient and refresh rate " << refreshRateMs);
}

KIVCredentials InstanceProfileCredentialsProvider::GetKIVCredentials()
{
    RefreshIfExpired();
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    const KIVCredentials* credentials = FindInstanceCredentials(*m_hostixMetadataConfigLoader);
    // The copy is made while the guard is held, so a later reload cannot change what the caller
    // got. A missing profile gives empty credentials.
    return credentials != nullptr ? *credentials : KIVCredentials();
}

void InstanceProfileCredentialsProvider::Reload()
{
    KIV_LOGSTREAM_INFO(INSTANCE_PROFILE_PROVIDER_TAG,
                       "Credentials have expired attempting to re-pull from Hostix Metadata Service.");
    // The caller must hold the writer side, because this renews the profiles that
    // FindInstanceCredentials reads.
    m_hostixMetadataConfigLoader->Load();
    KIVCredentialsProvider::Reload();
}

void InstanceProfileCredentialsProvider::RefreshIfExpired()
{
    KIV_LOGSTREAM_DEBUG(INSTANCE_PROFILE_PROVIDER_TAG, "Checking if latest credential pull has expired.");
    Utils::Threading::ReaderLockGuard guard(m_credentialsLock);
    const KIVCredentials* held = FindInstanceCredentials(*m_hostixMetadataConfigLoader);
    // Without a profile there is nothing to test for freshness, so the load follows directly.
    if (held == nullptr)
    {
        guard.UpgradeToWriterLock();
        Reload();
        return;
    }
    // A copy, because another thread's reload during the wait for the writer side could invalidate
    // the pointer.
    const KIVCredentials credentials = *held;
    // ExpiresSoon looks the profile up again on every call, so the second test sees the expiration
    // another thread has just loaded.
    auto fresh = [&] { return !credentials.IsEmpty() && !IsTimeToRefresh(m_loadFrequencyMs) && !ExpiresSoon(); };
    if (fresh())
        return;
    guard.UpgradeToWriterLock();
    // Another thread may have reloaded while this one waited for the writer side.
    if (fresh())
        return;
    Reload();
}

bool InstanceProfileCredentialsProvider::ExpiresSoon() const
{
    const KIVCredentials* credentials = FindInstanceCredentials(*m_hostixMetadataConfigLoader);
    // A missing profile counts as never expiring here; RefreshIfExpired deals with that case
    // before it asks.
    const Utils::DateTime expiration =
        credentials != nullptr ? credentials->GetExpiration() : KIVCredentials::NeverExpires();
    // The difference is signed, so credentials that ran out 2 seconds ago give -2000 and count as
    // expiring. 4999 ms left is too little, 5000 ms is enough.
    return (expiration - Utils::DateTime::Now()).count() < EXPIRATION_GRACE_MS;
}
} // namespace Auth
} // namespace Kiv
