// The abstract HTTP client: one exchange per MakeRequest, a request-processing switch that can only be turned off,
// and the sleep between retries that switching it off cuts short.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Kiv
{
namespace Utils
{
namespace RateLimits
{
class RateLimiterInterface;
} // namespace RateLimits
} // namespace Utils

namespace Http
{
class HttpRequest;
class HttpResponse;

class HttpClient
{
public:
    HttpClient();
    virtual ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Always returns a response; a transfer that failed on the client side is recorded in it as a client error.
    /// Either limiter may be null.
    virtual std::shared_ptr<HttpResponse> MakeRequest(const std::shared_ptr<HttpRequest>& request,
                                                      Utils::RateLimits::RateLimiterInterface* readLimiter,
                                                      Utils::RateLimits::RateLimiterInterface* writeLimiter) const = 0;
    virtual bool SupportsChunkedTransferEncoding() const { return true; }

    /// For good: wakes every thread in RetryRequestSleep, and later sleeps return at once.
    void DisableRequestProcessing();
    bool IsRequestProcessingEnabled() const { return !m_disableRequestProcessing.load(); }
    /// Waits on the steady clock until the time has passed or request processing is switched off, whichever comes
    /// first; callers test IsRequestProcessingEnabled afterwards.
    void RetryRequestSleep(std::chrono::milliseconds sleepTime);
    /// The request's continue-request handler's answer; true without a handler.
    bool ContinueRequest(const HttpRequest& request) const;

private:
    std::atomic<bool> m_disableRequestProcessing{false};
    std::mutex m_requestProcessingSignalLock;
    std::condition_variable m_requestProcessingSignal;
};
} // namespace Http
} // namespace Kiv
