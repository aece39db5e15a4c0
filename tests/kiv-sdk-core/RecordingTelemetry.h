// A telemetry provider for tests whose meters record every histogram value and counter addition by metric name.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/tracing/Meter.h"
#include "kiv-sdk-core/tracing/NoopTelemetryProvider.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CloudTest
{
/// What the meters of one provider recorded.
class TelemetryRecord
{
public:
    void Add(const std::string& name, double value)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_values[name].push_back(value);
    }
    /// The values recorded under the name, in order.
    std::vector<double> Values(const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_values.find(name);
        return found == m_values.end() ? std::vector<double>() : found->second;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_values.clear();
    }

private:
    mutable std::mutex m_lock;
    std::map<std::string, std::vector<double>> m_values;
};

class RecordingTelemetryMeter : public tamsel::components::tracing::Meter
{
public:
    explicit RecordingTelemetryMeter(std::shared_ptr<TelemetryRecord> record) : m_record(std::move(record)) {}

    Kiv::UniquePtr<tamsel::components::tracing::GaugeHandle>
    CreateGauge(std::string, std::function<void(const std::shared_ptr<tamsel::components::tracing::AsyncMeasurement>&)>,
                std::string, std::string) const override
    {
        return nullptr;
    }
    Kiv::UniquePtr<tamsel::components::tracing::UpDownCounter> CreateUpDownCounter(std::string, std::string,
                                                                                   std::string) const override
    {
        return nullptr;
    }
    Kiv::UniquePtr<tamsel::components::tracing::MonotonicCounter> CreateCounter(std::string name, std::string,
                                                                                std::string) const override
    {
        return Kiv::MakeUnique<Counter>("test", m_record, std::move(name));
    }
    Kiv::UniquePtr<tamsel::components::tracing::Histogram> CreateHistogram(std::string name, std::string,
                                                                           std::string) const override
    {
        return Kiv::MakeUnique<HistogramRecorder>("test", m_record, std::move(name));
    }

private:
    class Counter : public tamsel::components::tracing::MonotonicCounter
    {
    public:
        Counter(std::shared_ptr<TelemetryRecord> record, std::string name)
            : m_record(std::move(record)), m_name(std::move(name))
        {
        }
        void add(long value, tamsel::components::tracing::Attributes) override
        {
            m_record->Add(m_name, static_cast<double>(value));
        }

    private:
        std::shared_ptr<TelemetryRecord> m_record;
        std::string m_name;
    };
    class HistogramRecorder : public tamsel::components::tracing::Histogram
    {
    public:
        HistogramRecorder(std::shared_ptr<TelemetryRecord> record, std::string name)
            : m_record(std::move(record)), m_name(std::move(name))
        {
        }
        void record(double value, tamsel::components::tracing::Attributes) override { m_record->Add(m_name, value); }

    private:
        std::shared_ptr<TelemetryRecord> m_record;
        std::string m_name;
    };

    std::shared_ptr<TelemetryRecord> m_record;
};

class RecordingMeterProvider : public tamsel::components::tracing::MeterProvider
{
public:
    explicit RecordingMeterProvider(std::shared_ptr<TelemetryRecord> record) : m_record(std::move(record)) {}
    std::shared_ptr<tamsel::components::tracing::Meter> GetMeter(std::string,
                                                                 tamsel::components::tracing::Attributes) override
    {
        return std::make_shared<RecordingTelemetryMeter>(m_record);
    }

private:
    std::shared_ptr<TelemetryRecord> m_record;
};

/// A provider whose meters write into the record; no-op tracers.
inline std::shared_ptr<tamsel::components::tracing::TelemetryProvider>
MakeRecordingTelemetry(const std::shared_ptr<TelemetryRecord>& record)
{
    using namespace tamsel::components::tracing;
    return std::make_shared<TelemetryProvider>(
        Kiv::MakeUnique<NoopTracerProvider>("test"), Kiv::MakeUnique<RecordingMeterProvider>("test", record), [] {},
        [] {});
}
} // namespace CloudTest
