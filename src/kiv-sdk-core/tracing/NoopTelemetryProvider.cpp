// The telemetry that does nothing.
#include "kiv-sdk-core/tracing/NoopTelemetryProvider.h"

namespace tamsel
{
namespace components
{
namespace tracing
{
namespace
{
const char* const NOOP_TELEMETRY_TAG = "NoopTelemetry";

// A shared handle over SDK memory, released with the SDK's deleter.
template <typename T, typename... Args> std::shared_ptr<T> MakeShared(Args&&... args)
{
    return std::shared_ptr<T>(Kiv::New<T>(NOOP_TELEMETRY_TAG, std::forward<Args>(args)...), Kiv::Deleter<T>());
}
} // namespace

std::shared_ptr<TraceSpan> NoopTracer::CreateSpan(std::string name, const Attributes&, SpanKind)
{
    return MakeShared<NoopTracerSpan>(std::move(name));
}

NoopTracerProvider::NoopTracerProvider() : m_tracer(MakeShared<NoopTracer>()) {}

std::shared_ptr<Tracer> NoopTracerProvider::GetTracer(std::string, const Attributes&)
{
    return m_tracer;
}

Kiv::UniquePtr<GaugeHandle> NoopMeter::CreateGauge(std::string,
                                                   std::function<void(const std::shared_ptr<AsyncMeasurement>&)>,
                                                   std::string, std::string) const
{
    return Kiv::MakeUnique<NoopGaugeHandle>(NOOP_TELEMETRY_TAG);
}

Kiv::UniquePtr<UpDownCounter> NoopMeter::CreateUpDownCounter(std::string, std::string, std::string) const
{
    return Kiv::MakeUnique<NoopUpDownCounter>(NOOP_TELEMETRY_TAG);
}

Kiv::UniquePtr<MonotonicCounter> NoopMeter::CreateCounter(std::string, std::string, std::string) const
{
    return Kiv::MakeUnique<NoopMonotonicCounter>(NOOP_TELEMETRY_TAG);
}

Kiv::UniquePtr<Histogram> NoopMeter::CreateHistogram(std::string, std::string, std::string) const
{
    return Kiv::MakeUnique<NoopHistogram>(NOOP_TELEMETRY_TAG);
}

std::shared_ptr<Meter> NoopMeterProvider::GetMeter(std::string, Attributes)
{
    return MakeShared<NoopMeter>();
}

Kiv::UniquePtr<TelemetryProvider> NoopTelemetryProvider::CreateProvider()
{
    return Kiv::MakeUnique<TelemetryProvider>(
        NOOP_TELEMETRY_TAG, Kiv::MakeUnique<NoopTracerProvider>(NOOP_TELEMETRY_TAG),
        Kiv::MakeUnique<NoopMeterProvider>(NOOP_TELEMETRY_TAG), [] {}, [] {});
}
} // namespace tracing
} // namespace components
} // namespace tamsel
