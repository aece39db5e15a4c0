// The key functions of the tracing and metrics interfaces.
#include "kiv-sdk-core/tracing/Tracer.h"

#include "kiv-sdk-core/tracing/Meter.h"

namespace tamsel
{
namespace components
{
namespace tracing
{
TraceSpan::~TraceSpan() = default;
Tracer::~Tracer() = default;
TracerProvider::~TracerProvider() = default;
Histogram::~Histogram() = default;
MonotonicCounter::~MonotonicCounter() = default;
UpDownCounter::~UpDownCounter() = default;
GaugeHandle::~GaugeHandle() = default;
AsyncMeasurement::~AsyncMeasurement() = default;
Meter::~Meter() = default;
MeterProvider::~MeterProvider() = default;
} // namespace tracing
} // namespace components
} // namespace tamsel
