// The curl handle pool and the defaults every pooled handle carries.
#include "kiv-sdk-core/http/curl/CurlHandleContainer.h"

#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <curl/curl.h>

#include <algorithm>

namespace Kiv
{
namespace Http
{
namespace
{
const char* const CURL_HANDLE_CONTAINER_TAG = "CurlHandleContainer";

long ToCurlHttpVersion(Version version)
{
    // Mapped by name because libcurl's constants do not all have the numbers of this enum. Without
    // a default label a compiler can warn about an enumerator that is not handled; a value cast
    // from outside the enum falls out of the switch.
    switch (version)
    {
    case Version::HTTP_VERSION_NONE:
        return CURL_HTTP_VERSION_NONE;
    case Version::HTTP_VERSION_1_0:
        return CURL_HTTP_VERSION_1_0;
    case Version::HTTP_VERSION_1_1:
        return CURL_HTTP_VERSION_1_1;
    case Version::HTTP_VERSION_2_0:
        return CURL_HTTP_VERSION_2_0;
    case Version::HTTP_VERSION_2TLS:
        return CURL_HTTP_VERSION_2TLS;
    case Version::HTTP_VERSION_2_PRIOR_KNOWLEDGE:
        return CURL_HTTP_VERSION_2_PRIOR_KNOWLEDGE;
    case Version::HTTP_VERSION_3:
        return CURL_HTTP_VERSION_3;
    case Version::HTTP_VERSION_3ONLY:
        return CURL_HTTP_VERSION_3ONLY;
    }
    return CURL_HTTP_VERSION_2TLS;
}

// libcurl counts the low-speed window in whole seconds; a window under one second still aborts after one.
long ToLowSpeedSeconds(int64_t lowSpeedTimeMs)
{
    const uint64_t ms = static_cast<uint64_t>(lowSpeedTimeMs);
    // Zero must stay zero, which keeps the low-speed check off; rounding it up, as is done for 1
    // to 999, would switch the check on.
    if (ms == 0)
        return 0;
    return ms < 1000 ? 1 : static_cast<long>(ms / 1000);
}
} // namespace

CurlHandleContainer::CurlHandleContainer(uint32_t maxSize, int64_t httpRequestTimeout, int64_t connectTimeout,
                                         bool enableTcpKeepAlive, uint64_t tcpKeepAliveInterval, int64_t lowSpeedTime,
                                         uint64_t lowSpeedLimit, Version version)
    : m_maxPoolSize(std::max<uint32_t>(maxSize, 1)), m_httpRequestTimeout(httpRequestTimeout),
      m_connectTimeout(connectTimeout), m_enableTcpKeepAlive(enableTcpKeepAlive),
      m_tcpKeepAliveInterval(tcpKeepAliveInterval), m_lowSpeedTime(lowSpeedTime), m_lowSpeedLimit(lowSpeedLimit),
      m_version(version)
{
    if (maxSize == 0)
        KIV_LOGSTREAM_WARN(CURL_HANDLE_CONTAINER_TAG,
                           "A pool of size 0 could never serve a request; the pool holds at most 1 handle.");
    // Logs the size that was asked for, so 0 can appear here while m_maxPoolSize is 1.
    KIV_LOGSTREAM_INFO(CURL_HANDLE_CONTAINER_TAG, "Initializing CurlHandleContainer with size " << maxSize);
}

CurlHandleContainer::~CurlHandleContainer()
{
    KIV_LOGSTREAM_INFO(CURL_HANDLE_CONTAINER_TAG, "Cleaning up CurlHandleContainer.");
    uint32_t poolSize = 0;
    {
        // The lock is dropped before the wait for lent handles below: a thread that gives its
        // handle back through DestroyCurlHandle needs this same lock, and holding it here would
        // leave both waiting for ever.
        std::lock_guard<std::mutex> locker(m_containerLock);
        poolSize = m_poolSize;
    }
    for (void* handle : m_handleContainer.ShutdownAndCollect(poolSize))
    {
        KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG, "Cleaning up " << handle);
        curl_easy_cleanup(handle);
    }
    std::lock_guard<std::mutex> locker(m_containerLock);
    m_poolSize = 0;
}

void* CurlHandleContainer::AcquireCurlHandle()
{
    KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG, "Attempting to acquire curl connection.");
    // Only a hint: another thread can take the free handle before TryAcquire runs, or return one
    // after the check. The timed waits below cover both, so the result of CheckAndGrowPool is not
    // needed.
    if (!m_handleContainer.HasFreeResource())
    {
        KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG,
                            "No current connections available in pool. Attempting to create new connections.");
        CheckAndGrowPool();
    }

    void* handle = m_handleContainer.TryAcquire(m_handleWaitMs);
    bool errorLogged = false;
    while (handle == nullptr)
    {
        // Once the pool is being destroyed nothing comes back; waiting further would never end.
        if (m_handleContainer.IsShutdown())
            return nullptr;
        if (!errorLogged)
        {
            KIV_LOGSTREAM_ERROR(CURL_HANDLE_CONTAINER_TAG,
                                "Unable to Acquire a curl handle within 1 second. Waiting further, this method will "
                                "start failing in 1.12.x. Please increase the pool size.");
            errorLogged = true;
        }
        handle = m_handleContainer.TryAcquire(m_handleWaitMs);
    }
    KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG, "Connection has been released. Continuing.");
    KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG, "Returning connection handle " << handle);
    return handle;
}

void CurlHandleContainer::ReleaseCurlHandle(void* handle)
{
    if (handle == nullptr)
        return;
    // curl_easy_reset keeps cookies, so the engine that MakeRequest switches on is shut down
    // first; otherwise cookies of one request could go out with the next.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, static_cast<const char*>(nullptr));
    // Drops every option and per-request state; the connection and DNS caches stay, so the next request reuses them.
    curl_easy_reset(handle);
    // The defaults have to be back before Release, since from then on another thread may own the
    // handle.
    SetDefaultOptionsOnHandle(handle);
    KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG, "Releasing curl handle " << handle);
    m_handleContainer.Release(handle);
    KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG, "Notified waiting threads.");
}

void CurlHandleContainer::DestroyCurlHandle(void* handle)
{
    if (handle == nullptr)
        return;
    curl_easy_cleanup(handle);
    KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG, "Destroy curl handle: " << handle);
    // The count is not touched when a replacement is made, as the new handle stands in for the one
    // just freed. The lock keeps CheckAndGrowPool from working with a count that is about to
    // shrink.
    std::lock_guard<std::mutex> locker(m_containerLock);
    if (void* replacement = CreateCurlHandleInPool())
    {
        KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG,
                            "Created replacement handle and released to pool: " << replacement);
        return;
    }
    if (m_poolSize > 0)
        --m_poolSize;
    KIV_LOGSTREAM_ERROR(CURL_HANDLE_CONTAINER_TAG,
                        "Failed to create a replacement handle. The handle pool size reduced to " << m_poolSize);
}

bool CurlHandleContainer::CheckAndGrowPool()
{
    std::lock_guard<std::mutex> locker(m_containerLock);
    if (m_maxPoolSize <= m_poolSize)
    {
        KIV_LOGSTREAM_INFO(CURL_HANDLE_CONTAINER_TAG, "Pool cannot be grown any further, already at max size.");
        return false;
    }
    // Adds twice the current size, so a maximum of 25 is reached through 2, 6, 18 and then 25, the
    // last step being cut to 7. The check above keeps the subtraction from wrapping.
    const uint32_t step = std::min(m_maxPoolSize - m_poolSize, m_poolSize == 0 ? 2u : 2u * m_poolSize);
    KIV_LOGSTREAM_DEBUG(CURL_HANDLE_CONTAINER_TAG, "attempting to grow pool size by " << step);
    uint32_t created = 0;
    // Stops at the first failure and counts only handles that exist, so a later call can try for
    // the rest.
    while (created < step && CreateCurlHandleInPool() != nullptr)
        ++created;
    KIV_LOGSTREAM_INFO(CURL_HANDLE_CONTAINER_TAG, "Pool grown by " << created);
    m_poolSize += created;
    return created > 0;
}

// Both callers hold m_containerLock and keep m_poolSize right themselves. Release makes the handle
// available at once, so the returned pointer serves only as a sign of success and for logging:
// another thread may already be using it.
void* CurlHandleContainer::CreateCurlHandleInPool()
{
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
    {
        KIV_LOGSTREAM_ERROR(CURL_HANDLE_CONTAINER_TAG, "curl_easy_init failed to allocate.");
        return nullptr;
    }
    SetDefaultOptionsOnHandle(handle);
    m_handleContainer.Release(handle);
    return handle;
}

void CurlHandleContainer::SetDefaultOptionsOnHandle(void* handle)
{
    // Keeps libcurl from using signals for its time-outs, which would disturb a process with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // curl_easy_setopt is variadic and reads these numbers as long, hence the casts.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(m_httpRequestTimeout));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeout));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(m_lowSpeedLimit));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, ToLowSpeedSeconds(m_lowSpeedTime));
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, m_enableTcpKeepAlive ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPINTVL, static_cast<long>(m_tcpKeepAliveInterval / 1000));
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPIDLE, static_cast<long>(m_tcpKeepAliveInterval / 1000));
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, ToCurlHttpVersion(m_version));
    // Limits the connections cached in this one handle, not across the pool.
    curl_easy_setopt(handle, CURLOPT_MAXCONNECTS, static_cast<long>(m_maxPoolSize));
}
} // namespace Http
} // namespace Kiv
