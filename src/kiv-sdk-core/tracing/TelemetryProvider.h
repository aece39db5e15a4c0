// The telemetry of a client: a tracer provider and a meter provider, with an init function run once at construction
// and a shutdown function run once at destruction.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/tracing/Meter.h"
#include "kiv-sdk-core/tracing/Tracer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tamsel
{
namespace components
{
namespace tracing
{
class TelemetryProvider
{
public:
    TelemetryProvider(Kiv::UniquePtr<TracerProvider> tracerProvider, Kiv::UniquePtr<MeterProvider> meterProvider,
                      std::function<void()> init, std::function<void()> shutdown);
    /// Runs the shutdown function, then releases the functions, the meter provider and the tracer provider.
    ~TelemetryProvider();
    TelemetryProvider(const TelemetryProvider&) = delete;
    TelemetryProvider& operator=(const TelemetryProvider&) = delete;

    std::shared_ptr<Tracer> GetTracer(std::string scope, const Attributes& attributes);
    std::shared_ptr<Meter> GetMeter(std::string scope, const Attributes& attributes);

private:
    std::once_flag m_initFlag;
    std::once_flag m_shutdownFlag;
    Kiv::UniquePtr<TracerProvider> m_tracerProvider;
    Kiv::UniquePtr<MeterProvider> m_meterProvider;
    std::function<void()> m_init;
    std::function<void()> m_shutdown;
};
} // namespace tracing
} // namespace components
} // namespace tamsel
