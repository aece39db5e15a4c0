// The metrics interfaces: a meter provider hands out meters, a meter makes instruments.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/tracing/Tracer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tamsel
{
namespace components
{
namespace tracing
{
class Histogram
{
public:
    virtual ~Histogram();
    virtual void record(double value, Attributes attributes) = 0;
};

class MonotonicCounter
{
public:
    virtual ~MonotonicCounter();
    virtual void add(long value, Attributes attributes) = 0;
};

class UpDownCounter
{
public:
    virtual ~UpDownCounter();
    virtual void add(long value, Attributes attributes) = 0;
};

class GaugeHandle
{
public:
    virtual ~GaugeHandle();
    virtual void Stop() = 0;
};

/// What a gauge's callback records into.
class AsyncMeasurement
{
public:
    virtual ~AsyncMeasurement();
    virtual void Record(double value, const Attributes& attributes) = 0;
};

/// Every instrument is released with the SDK's deleter; a meter may make none (an empty pointer).
class Meter
{
public:
    virtual ~Meter();
    virtual Kiv::UniquePtr<GaugeHandle>
    CreateGauge(std::string name, std::function<void(const std::shared_ptr<AsyncMeasurement>&)> callback,
                std::string units, std::string description) const = 0;
    virtual Kiv::UniquePtr<UpDownCounter> CreateUpDownCounter(std::string name, std::string units,
                                                              std::string description) const = 0;
    virtual Kiv::UniquePtr<MonotonicCounter> CreateCounter(std::string name, std::string units,
                                                           std::string description) const = 0;
    virtual Kiv::UniquePtr<Histogram> CreateHistogram(std::string name, std::string units,
                                                      std::string description) const = 0;
};

class MeterProvider
{
public:
    virtual ~MeterProvider();
    virtual std::shared_ptr<Meter> GetMeter(std::string scope, Attributes attributes) = 0;
};
} // namespace tracing
} // namespace components
} // namespace tamsel
