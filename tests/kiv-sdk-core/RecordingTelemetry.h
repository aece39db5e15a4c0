// A telemetry provider for tests whose meters record every histogram value (with its attributes) and counter addition
// by metric name and whose tracers record every span they open; or one whose meters are missing or make no histograms.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/tracing/Meter.h"
#include "kiv-sdk-core/tracing/NoopTelemetryProvider.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"
#include "kiv-sdk-core/tracing/Tracer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CloudTest
{
/// What the meters and tracers of one provider recorded.
class TelemetryRecord
{
public:
    struct Span
    {
        std::string name;
        tamsel::components::tracing::Attributes attributes;
        tamsel::components::tracing::SpanKind kind;
    };

    void Add(const std::string& name, double value, const tamsel::components::tracing::Attributes& attributes = {})
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_values[name].push_back(value);
        m_attributes[name].push_back(attributes);
    }
    /// The attributes of each value recorded under the name, in order.
    std::vector<tamsel::components::tracing::Attributes> AttributesOf(const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_attributes.find(name);
        return found == m_attributes.end() ? std::vector<tamsel::components::tracing::Attributes>() : found->second;
    }
    void AddSpan(Span span)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_spans.push_back(std::move(span));
    }
    std::vector<Span> Spans() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_spans;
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
        m_attributes.clear();
        m_spans.clear();
    }

private:
    mutable std::mutex m_lock;
    std::map<std::string, std::vector<double>> m_values;
    std::map<std::string, std::vector<tamsel::components::tracing::Attributes>> m_attributes;
    std::vector<Span> m_spans;
};

/// How the meters of a recording provider behave.
enum class MeterMode
{
    Recording,    // every histogram and counter records
    NoMeter,      // the meter provider gives no meter
    NoHistograms, // the meters make no histograms
};

class RecordingTelemetryMeter : public tamsel::components::tracing::Meter
{
public:
    explicit RecordingTelemetryMeter(std::shared_ptr<TelemetryRecord> record, bool histograms = true)
        : m_record(std::move(record)), m_histograms(histograms)
    {
    }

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
        if (!m_histograms)
            return nullptr;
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
        void record(double value, tamsel::components::tracing::Attributes attributes) override
        {
            m_record->Add(m_name, value, attributes);
        }

    private:
        std::shared_ptr<TelemetryRecord> m_record;
        std::string m_name;
    };

    std::shared_ptr<TelemetryRecord> m_record;
    bool m_histograms;
};

class RecordingMeterProvider : public tamsel::components::tracing::MeterProvider
{
public:
    explicit RecordingMeterProvider(std::shared_ptr<TelemetryRecord> record, MeterMode mode = MeterMode::Recording)
        : m_record(std::move(record)), m_mode(mode)
    {
    }
    std::shared_ptr<tamsel::components::tracing::Meter> GetMeter(std::string,
                                                                 tamsel::components::tracing::Attributes) override
    {
        if (m_mode == MeterMode::NoMeter)
            return nullptr;
        return std::make_shared<RecordingTelemetryMeter>(m_record, m_mode == MeterMode::Recording);
    }

private:
    std::shared_ptr<TelemetryRecord> m_record;
    MeterMode m_mode;
};

/// Tracers whose spans are recorded when they are opened; the spans themselves do nothing.
class RecordingTracerProvider : public tamsel::components::tracing::TracerProvider
{
public:
    explicit RecordingTracerProvider(std::shared_ptr<TelemetryRecord> record) : m_record(std::move(record)) {}
    std::shared_ptr<tamsel::components::tracing::Tracer>
    GetTracer(std::string, const tamsel::components::tracing::Attributes&) override
    {
        return std::make_shared<RecordingTracer>(m_record);
    }

private:
    class RecordingTracer : public tamsel::components::tracing::Tracer
    {
    public:
        explicit RecordingTracer(std::shared_ptr<TelemetryRecord> record) : m_record(std::move(record)) {}
        std::shared_ptr<tamsel::components::tracing::TraceSpan>
        CreateSpan(std::string name, const tamsel::components::tracing::Attributes& attributes,
                   tamsel::components::tracing::SpanKind kind) override
        {
            m_record->AddSpan({name, attributes, kind});
            return std::make_shared<tamsel::components::tracing::NoopTracerSpan>(name);
        }

    private:
        std::shared_ptr<TelemetryRecord> m_record;
    };

    std::shared_ptr<TelemetryRecord> m_record;
};

/// A provider whose meters write into the record (or, by the mode, are missing or make no histograms) and whose
/// tracers record their spans.
inline std::shared_ptr<tamsel::components::tracing::TelemetryProvider>
MakeRecordingTelemetry(const std::shared_ptr<TelemetryRecord>& record, MeterMode mode = MeterMode::Recording)
{
    using namespace tamsel::components::tracing;
    return std::make_shared<TelemetryProvider>(
        Kiv::MakeUnique<RecordingTracerProvider>("test", record),
        Kiv::MakeUnique<RecordingMeterProvider>("test", record, mode), [] {}, [] {});
}
} // namespace CloudTest
