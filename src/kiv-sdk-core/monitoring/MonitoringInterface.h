// One client-side monitoring instance: told of every call and attempt, with a context of its own per call.
#pragma once

#include "kiv-sdk-core/client/HttpResponseOutcome.h"

#include <memory>
#include <string>

namespace Kiv
{
namespace Http
{
class HttpRequest;
} // namespace Http

namespace Monitoring
{
struct CoreMetricsCollection;

class MonitoringInterface
{
public:
    virtual ~MonitoringInterface();

    /// The instance's context for this call.
    virtual void* OnRequestStarted(const std::string& serviceName, const std::string& requestName,
                                   const std::shared_ptr<const Http::HttpRequest>& request) const = 0;
    virtual void OnRequestSucceeded(const std::string& serviceName, const std::string& requestName,
                                    const std::shared_ptr<const Http::HttpRequest>& request,
                                    const Client::HttpResponseOutcome& outcome,
                                    const CoreMetricsCollection& metricsFromCore, void* context) const = 0;
    virtual void OnRequestFailed(const std::string& serviceName, const std::string& requestName,
                                 const std::shared_ptr<const Http::HttpRequest>& request,
                                 const Client::HttpResponseOutcome& outcome,
                                 const CoreMetricsCollection& metricsFromCore, void* context) const = 0;
    virtual void OnRequestRetry(const std::string& serviceName, const std::string& requestName,
                                const std::shared_ptr<const Http::HttpRequest>& request, void* context) const = 0;
    /// The instance releases its context here.
    virtual void OnFinish(const std::string& serviceName, const std::string& requestName,
                          const std::shared_ptr<const Http::HttpRequest>& request, void* context) const = 0;
};
} // namespace Monitoring
} // namespace Kiv
