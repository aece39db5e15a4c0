// The instance-metadata client and its process-wide instance.
#include "kiv-sdk-core/internal/HostixMetadataClient.h"

namespace Kiv
{
namespace Internal
{
namespace
{
// The process-wide client. The SDK's start-up and shutdown write it under their own lock, but the instance-profile
// loader creates it from any thread, so the slot has a lock of its own.
std::mutex s_hostixMetadataClientLock;
std::shared_ptr<HostixMetadataClient> s_hostixMetadataClient;
} // namespace

void CleanupHostixMetadataClient()
{
    std::shared_ptr<HostixMetadataClient> dropped;
    {
        std::lock_guard<std::mutex> locker(s_hostixMetadataClientLock);
        dropped.swap(s_hostixMetadataClient);
    }
    // The last holder's reference, if this was it, is released outside the lock.
}

std::shared_ptr<HostixMetadataClient> GetHostixMetadataClient()
{
    std::lock_guard<std::mutex> locker(s_hostixMetadataClientLock);
    return s_hostixMetadataClient;
}
} // namespace Internal
} // namespace Kiv
