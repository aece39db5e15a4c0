// The process-wide list of monitoring instances, built once at SDK start-up and destroyed at shutdown, and the hooks
// the request pipeline calls around every call, which fan out to every instance in list order.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/client/HttpResponseOutcome.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kiv
{
namespace Http
{
class HttpRequest;
} // namespace Http

namespace Monitoring
{
class MonitoringFactory;
struct CoreMetricsCollection;

using MonitoringFactoryCreateFunction = std::function<UniquePtr<MonitoringFactory>()>;
/// One context per instance, in list order.
using MonitoringContexts = std::vector<void*>;

/// Builds the list once: the given factories' instances in order, then the default instance when monitoring is
/// switched on.
void InitMonitoring(const std::vector<MonitoringFactoryCreateFunction>& monitoringFactoryCreateFunctions);
/// Appends the instances the factories make; nothing before InitMonitoring.
void AddMonitoring(const std::vector<MonitoringFactoryCreateFunction>& monitoringFactoryCreateFunctions);
/// Destroys the instances, last first, and the list.
void CleanupMonitoring();

/// Empty when monitoring is not initialised or has no instance; the other hooks then do nothing.
MonitoringContexts OnRequestStarted(const std::string& serviceName, const std::string& requestName,
                                    const std::shared_ptr<const Http::HttpRequest>& request);
void OnRequestSucceeded(const std::string& serviceName, const std::string& requestName,
                        const std::shared_ptr<const Http::HttpRequest>& request,
                        const Client::HttpResponseOutcome& outcome, const CoreMetricsCollection& metricsFromCore,
                        const MonitoringContexts& contexts);
void OnRequestFailed(const std::string& serviceName, const std::string& requestName,
                     const std::shared_ptr<const Http::HttpRequest>& request,
                     const Client::HttpResponseOutcome& outcome, const CoreMetricsCollection& metricsFromCore,
                     const MonitoringContexts& contexts);
void OnRequestRetry(const std::string& serviceName, const std::string& requestName,
                    const std::shared_ptr<const Http::HttpRequest>& request, const MonitoringContexts& contexts);
/// Ends the instances' use of their contexts.
void OnFinish(const std::string& serviceName, const std::string& requestName,
              const std::shared_ptr<const Http::HttpRequest>& request, const MonitoringContexts& contexts);
} // namespace Monitoring
} // namespace Kiv
