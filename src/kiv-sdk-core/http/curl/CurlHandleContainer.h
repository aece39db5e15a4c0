// The pool of libcurl easy handles of one HTTP client: grows on demand in steps of 2, 6, 18, ... up to the maximum,
// hands out the most recently returned handle first (its connections are warm), resets a returned handle to the
// client-wide defaults, and replaces a handle whose transfer failed.
#pragma once

#include "kiv-sdk-core/http/Version.h"
#include "kiv-sdk-core/utils/ResourceManager.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Kiv
{
namespace Http
{
class CurlHandleContainer
{
public:
    /// No handle is made yet. A maximum of 0 could never serve a request and is taken as 1. lowSpeedTime is in
    /// milliseconds and reaches libcurl in whole seconds (1 to 999 ms give 1).
    CurlHandleContainer(uint32_t maxSize, int64_t httpRequestTimeout, int64_t connectTimeout, bool enableTcpKeepAlive,
                        uint64_t tcpKeepAliveInterval, int64_t lowSpeedTime, uint64_t lowSpeedLimit, Version version);
    /// Waits until every lent handle has come back, then frees them all.
    ~CurlHandleContainer();
    CurlHandleContainer(const CurlHandleContainer&) = delete;
    CurlHandleContainer& operator=(const CurlHandleContainer&) = delete;

    /// A handle with the defaults set; grows the pool when none is free, and waits (without limit, with one Error line
    /// after the first second) when the pool is at its maximum. Null only once the pool is being destroyed.
    void* AcquireCurlHandle();
    /// After a successful transfer: the handle is reset (its connection cache stays) and pooled again. Null is
    /// ignored.
    void ReleaseCurlHandle(void* handle);
    /// After a failed transfer: the handle and its connections are freed and a new handle takes its place; when
    /// none can be made the pool shrinks by one. Null is ignored.
    void DestroyCurlHandle(void* handle);

    /// The length of each wait for a released handle, 1000 ms; a test shortens it to see several waits quickly.
    void SetHandleWaitForTesting(long waitMs) { m_handleWaitMs = waitMs; }

private:
    bool CheckAndGrowPool();
    void* CreateCurlHandleInPool();
    void SetDefaultOptionsOnHandle(void* handle);

    Utils::ExclusiveOwnershipResourceManager<void*> m_handleContainer;
    const uint32_t m_maxPoolSize;
    const int64_t m_httpRequestTimeout; // ms, whole transfer; 0 is no limit
    const int64_t m_connectTimeout;     // ms
    const bool m_enableTcpKeepAlive;
    const uint64_t m_tcpKeepAliveInterval; // ms
    const int64_t m_lowSpeedTime;          // ms below the low-speed limit before the transfer is aborted
    const uint64_t m_lowSpeedLimit;        // bytes per second
    uint32_t m_poolSize = 0;               // handles that exist, free or lent; guarded by m_containerLock
    std::mutex m_containerLock;
    const Version m_version;
    std::atomic<long> m_handleWaitMs{1000}; // each wait of an acquisition at the maximum
};
} // namespace Http
} // namespace Kiv
