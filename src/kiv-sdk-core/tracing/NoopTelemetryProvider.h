// The telemetry that does nothing, the only one in this system: every measurement is made and dropped. All its
// objects live on the SDK's memory functions.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/tracing/Meter.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"
#include "kiv-sdk-core/tracing/Tracer.h"

#include <memory>
#include <string>

namespace tamsel
{
namespace components
{
namespace tracing
{
class NoopTracerSpan : public TraceSpan
{
public:
    explicit NoopTracerSpan(std::string name) : TraceSpan(std::move(name)) {}
    void emitEvent(std::string, const Attributes&) override {}
    void setAttribute(std::string, std::string) override {}
    void setStatus(TraceSpanStatus) override {}
    void end() override {}
};

class NoopTracer : public Tracer
{
public:
    /// A new span carrying the name.
    std::shared_ptr<TraceSpan> CreateSpan(std::string name, const Attributes& attributes, SpanKind spanKind) override;
};

class NoopTracerProvider : public TracerProvider
{
public:
    NoopTracerProvider();
    /// The one shared tracer.
    std::shared_ptr<Tracer> GetTracer(std::string scope, const Attributes& attributes) override;

private:
    std::shared_ptr<NoopTracer> m_tracer;
};

class NoopHistogram : public Histogram
{
public:
    void record(double, Attributes) override {}
};

class NoopMonotonicCounter : public MonotonicCounter
{
public:
    void add(long, Attributes) override {}
};

class NoopUpDownCounter : public UpDownCounter
{
public:
    void add(long, Attributes) override {}
};

class NoopGaugeHandle : public GaugeHandle
{
public:
    void Stop() override {}
};

/// Always makes an instrument.
class NoopMeter : public Meter
{
public:
    Kiv::UniquePtr<GaugeHandle> CreateGauge(std::string name,
                                            std::function<void(const std::shared_ptr<AsyncMeasurement>&)> callback,
                                            std::string units, std::string description) const override;
    Kiv::UniquePtr<UpDownCounter> CreateUpDownCounter(std::string name, std::string units,
                                                      std::string description) const override;
    Kiv::UniquePtr<MonotonicCounter> CreateCounter(std::string name, std::string units,
                                                   std::string description) const override;
    Kiv::UniquePtr<Histogram> CreateHistogram(std::string name, std::string units,
                                              std::string description) const override;
};

class NoopMeterProvider : public MeterProvider
{
public:
    /// A new meter.
    std::shared_ptr<Meter> GetMeter(std::string scope, Attributes attributes) override;
};

class NoopTelemetryProvider
{
public:
    /// A provider over a no-op tracer provider and meter provider, with init and shutdown functions that do nothing.
    static Kiv::UniquePtr<TelemetryProvider> CreateProvider();
};
} // namespace tracing
} // namespace components
} // namespace tamsel
