// The interface of every source of signing credentials. Providers refresh with one pattern: a reader guard on their
// lock, their own condition, an upgrade to the writer side, the same condition again, then Reload(); cached
// credentials are copied under the reader side.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentials.h"
#include "kiv-sdk-core/utils/threading/ReaderWriterLock.h"

#include <atomic>
#include <cstdint>

namespace Kiv
{
namespace Auth
{
class KIVCredentialsProvider
{
public:
    KIVCredentialsProvider();
    virtual ~KIVCredentialsProvider();
    KIVCredentialsProvider(const KIVCredentialsProvider&) = delete;
    KIVCredentialsProvider& operator=(const KIVCredentialsProvider&) = delete;

    /// A copy of the provider's current credentials; empty ones when it has none.
    virtual KIVCredentials GetKIVCredentials() = 0;

protected:
    /// More than the frequency has passed since the last load; true before the first load, and always for a
    /// negative frequency.
    virtual bool IsTimeToRefresh(long reloadFrequencyMs);
    /// Records now as the last load; derived providers fetch, then call this when the fetch counts as a load.
    virtual void Reload();
    /// The rule of IsTimeToRefresh over given times: strictly more than the frequency since the last load.
    static bool IsIntervalOver(int64_t nowMs, int64_t lastLoadTimeMs, long reloadFrequencyMs)
    {
        return nowMs - lastLoadTimeMs > reloadFrequencyMs;
    }

    mutable Utils::Threading::ReaderWriterLock m_credentialsLock;

private:
    std::atomic<int64_t> m_lastLoadTimeMs{0};
};
} // namespace Auth
} // namespace Kiv
