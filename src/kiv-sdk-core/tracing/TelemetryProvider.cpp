// The telemetry of a client.
#include "kiv-sdk-core/tracing/TelemetryProvider.h"

namespace tamsel
{
namespace components
{
namespace tracing
{
TelemetryProvider::TelemetryProvider(Kiv::UniquePtr<TracerProvider> tracerProvider,
                                     Kiv::UniquePtr<MeterProvider> meterProvider, std::function<void()> init,
                                     std::function<void()> shutdown)
    : m_tracerProvider(std::move(tracerProvider)), m_meterProvider(std::move(meterProvider)), m_init(std::move(init)),
      m_shutdown(std::move(shutdown))
{
    std::call_once(m_initFlag, m_init);
}

TelemetryProvider::~TelemetryProvider()
{
    std::call_once(m_shutdownFlag, m_shutdown);
    m_shutdown = nullptr;
    m_init = nullptr;
    m_meterProvider.reset();
    m_tracerProvider.reset();
}

std::shared_ptr<Tracer> TelemetryProvider::GetTracer(std::string scope, const Attributes& attributes)
{
    return m_tracerProvider->GetTracer(std::move(scope), attributes);
}

std::shared_ptr<Meter> TelemetryProvider::GetMeter(std::string scope, const Attributes& attributes)
{
    return m_meterProvider->GetMeter(std::move(scope), attributes);
}
} // namespace tracing
} // namespace components
} // namespace tamsel
