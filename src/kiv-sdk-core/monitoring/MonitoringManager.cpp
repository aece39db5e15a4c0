// The process-wide list of monitoring instances and the hooks that fan out to them.
#include "kiv-sdk-core/monitoring/MonitoringManager.h"

#include "kiv-sdk-core/monitoring/DefaultMonitoringFactory.h"
#include "kiv-sdk-core/monitoring/MonitoringFactory.h"
#include "kiv-sdk-core/monitoring/MonitoringInterface.h"

namespace Kiv
{
namespace Monitoring
{
namespace
{
using Monitors = std::vector<UniquePtr<MonitoringInterface>>;

/// Written only by start-up and shutdown; read without a lock by the hooks in between.
Monitors* s_monitors = nullptr;

// Covers a list that was not built or is already destroyed as well as one built without instances,
// so the hooks can return before they dereference the pointer.
bool HasMonitors()
{
    return s_monitors != nullptr && !s_monitors->empty();
}
} // namespace

MonitoringInterface::~MonitoringInterface() = default;
MonitoringFactory::~MonitoringFactory() = default;

// While a list exists, a further call returns at once and its factories are not run. After
// CleanupMonitoring a call builds a new list.
void InitMonitoring(const std::vector<MonitoringFactoryCreateFunction>& monitoringFactoryCreateFunctions)
{
    if (s_monitors != nullptr)
        return;
    // The list has to exist before AddMonitoring runs, because that function returns without
    // effect on a null list.
    s_monitors = new Monitors();
    AddMonitoring(monitoringFactoryCreateFunctions);
    DefaultMonitoringFactory defaultFactory;
    if (auto instance = defaultFactory.CreateMonitoringInstance())
        s_monitors->push_back(std::move(instance));
}

void AddMonitoring(const std::vector<MonitoringFactoryCreateFunction>& monitoringFactoryCreateFunctions)
{
    if (s_monitors == nullptr)
        return;
    for (const MonitoringFactoryCreateFunction& create : monitoringFactoryCreateFunctions)
    {
        // The factory is destroyed at the end of each pass while its instance stays in the list,
        // so an instance must not keep a reference to its factory. Empty factories and empty
        // instances are skipped, which lets the hooks call through every entry without a null
        // test.
        UniquePtr<MonitoringFactory> factory = create();
        if (!factory)
            continue;
        if (auto instance = factory->CreateMonitoringInstance())
            s_monitors->push_back(std::move(instance));
    }
}

void CleanupMonitoring()
{
    if (s_monitors == nullptr)
        return;
    // Popping one by one fixes the order as last to first; the vector's own destructor does not
    // promise an order.
    while (!s_monitors->empty())
        s_monitors->pop_back();
    delete s_monitors;
    // The null pointer turns later hooks into no-ops and allows InitMonitoring to build again.
    s_monitors = nullptr;
}

MonitoringContexts OnRequestStarted(const std::string& serviceName, const std::string& requestName,
                                    const std::shared_ptr<const Http::HttpRequest>& request)
{
    MonitoringContexts contexts;
    if (!HasMonitors())
        return contexts;
    contexts.reserve(s_monitors->size());
    // Whatever an instance returns is stored, null included, so that contexts[i] keeps belonging
    // to the instance at position i.
    for (const auto& monitor : *s_monitors)
        contexts.push_back(monitor->OnRequestStarted(serviceName, requestName, request));
    return contexts;
}

void OnRequestSucceeded(const std::string& serviceName, const std::string& requestName,
                        const std::shared_ptr<const Http::HttpRequest>& request,
                        const Client::HttpResponseOutcome& outcome, const CoreMetricsCollection& metricsFromCore,
                        const MonitoringContexts& contexts)
{
    if (!HasMonitors())
        return;
    // Instances and contexts are paired by index. The second bound matters when instances were
    // added after the call started: with 2 contexts and 3 instances, the third instance is not
    // told of this call.
    for (size_t i = 0; i < s_monitors->size() && i < contexts.size(); ++i)
        (*s_monitors)[i]->OnRequestSucceeded(serviceName, requestName, request, outcome, metricsFromCore, contexts[i]);
}

void OnRequestFailed(const std::string& serviceName, const std::string& requestName,
                     const std::shared_ptr<const Http::HttpRequest>& request,
                     const Client::HttpResponseOutcome& outcome, const CoreMetricsCollection& metricsFromCore,
                     const MonitoringContexts& contexts)
{
    if (!HasMonitors())
        return;
    for (size_t i = 0; i < s_monitors->size() && i < contexts.size(); ++i)
        (*s_monitors)[i]->OnRequestFailed(serviceName, requestName, request, outcome, metricsFromCore, contexts[i]);
}

void OnRequestRetry(const std::string& serviceName, const std::string& requestName,
                    const std::shared_ptr<const Http::HttpRequest>& request, const MonitoringContexts& contexts)
{
    if (!HasMonitors())
        return;
    for (size_t i = 0; i < s_monitors->size() && i < contexts.size(); ++i)
        (*s_monitors)[i]->OnRequestRetry(serviceName, requestName, request, contexts[i]);
}

void OnFinish(const std::string& serviceName, const std::string& requestName,
              const std::shared_ptr<const Http::HttpRequest>& request, const MonitoringContexts& contexts)
{
    if (!HasMonitors())
        return;
    // The instances release their contexts here, yet the caller's vector still holds the pointers,
    // so this must be the last hook called with it.
    for (size_t i = 0; i < s_monitors->size() && i < contexts.size(); ++i)
        (*s_monitors)[i]->OnFinish(serviceName, requestName, request, contexts[i]);
}
} // namespace Monitoring
} // namespace Kiv
