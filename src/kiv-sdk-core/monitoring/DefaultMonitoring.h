// The built-in monitoring instance: one JSON datagram over UDP per attempt and one per call.
#pragma once

#include "kiv-sdk-core/monitoring/MonitoringInterface.h"
#include "kiv-sdk-core/net/SimpleUDP.h"

#include <string>

namespace Kiv
{
namespace Monitoring
{
class DefaultMonitoring : public MonitoringInterface
{
public:
    /// A sender to host and port with 8192-byte buffers, non-blocking.
    DefaultMonitoring(const std::string& clientId, const std::string& host, unsigned short port);
    ~DefaultMonitoring() override;

    void* OnRequestStarted(const std::string& serviceName, const std::string& requestName,
                           const std::shared_ptr<const Http::HttpRequest>& request) const override;
    /// Each sends one "ApiCallAttempt" datagram. The session token is never put into it.
    void OnRequestSucceeded(const std::string& serviceName, const std::string& requestName,
                            const std::shared_ptr<const Http::HttpRequest>& request,
                            const Client::HttpResponseOutcome& outcome, const CoreMetricsCollection& metricsFromCore,
                            void* context) const override;
    void OnRequestFailed(const std::string& serviceName, const std::string& requestName,
                         const std::shared_ptr<const Http::HttpRequest>& request,
                         const Client::HttpResponseOutcome& outcome, const CoreMetricsCollection& metricsFromCore,
                         void* context) const override;
    void OnRequestRetry(const std::string& serviceName, const std::string& requestName,
                        const std::shared_ptr<const Http::HttpRequest>& request, void* context) const override;
    /// Sends the "ApiCall" datagram and frees the context.
    void OnFinish(const std::string& serviceName, const std::string& requestName,
                  const std::shared_ptr<const Http::HttpRequest>& request, void* context) const override;

private:
    void CollectAndSendAttemptData(const std::string& serviceName, const std::string& requestName,
                                   const std::shared_ptr<const Http::HttpRequest>& request,
                                   const Client::HttpResponseOutcome& outcome,
                                   const CoreMetricsCollection& metricsFromCore, void* context) const;

    Net::SimpleUDP m_udp;
    std::string m_clientId;
};
} // namespace Monitoring
} // namespace Kiv
