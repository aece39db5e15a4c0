// The abstract HTTP client's switch and its interruptible retry sleep.
#include "kiv-sdk-core/http/HttpClient.h"

#include "kiv-sdk-core/http/HttpRequest.h"

namespace Kiv
{
namespace Http
{
HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

void HttpClient::DisableRequestProcessing()
{
    m_disableRequestProcessing = true;
    // Passing through the mutex orders the store before any sleeper's next test of the flag: a sleeper that tested
    // it just before the store is then already waiting and receives the notification instead of missing it.
    {
        std::lock_guard<std::mutex> signalLocker(m_requestProcessingSignalLock);
    }
    m_requestProcessingSignal.notify_all();
}

void HttpClient::RetryRequestSleep(std::chrono::milliseconds sleepTime)
{
    std::unique_lock<std::mutex> signalLocker(m_requestProcessingSignalLock);
    const auto deadline = std::chrono::steady_clock::now() + sleepTime;
    // The flag is tested before every wait, so a disabled client never sleeps; a wake-up without the flag waits for
    // the rest of the time.
    while (!m_disableRequestProcessing.load() && std::chrono::steady_clock::now() < deadline)
        m_requestProcessingSignal.wait_until(signalLocker, deadline);
}

bool HttpClient::ContinueRequest(const HttpRequest& request) const
{
    const ContinueRequestHandler& handler = request.GetContinueRequestHandler();
    return handler ? handler(&request) : true;
}
} // namespace Http
} // namespace Kiv
