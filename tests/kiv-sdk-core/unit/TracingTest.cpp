// Telemetry: timing calls into histograms, the conversion of HTTP metrics, the no-op provider and the provider's
// init and shutdown functions.
#include "kiv-sdk-core/tracing/NoopTelemetryProvider.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"

#include "kiv-sdk-core/CapturingLogSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace tamsel::components::tracing;

struct Recorded
{
    std::string name;
    std::string units;
    double value;
    Attributes attributes;
};

// A meter that records every histogram value, or makes no histogram at all.
class RecordingMeter : public Meter
{
public:
    explicit RecordingMeter(bool makesHistograms = true) : m_makesHistograms(makesHistograms) {}

    Kiv::UniquePtr<GaugeHandle> CreateGauge(std::string, std::function<void(const std::shared_ptr<AsyncMeasurement>&)>,
                                            std::string, std::string) const override
    {
        return nullptr;
    }
    Kiv::UniquePtr<UpDownCounter> CreateUpDownCounter(std::string, std::string, std::string) const override
    {
        return nullptr;
    }
    Kiv::UniquePtr<MonotonicCounter> CreateCounter(std::string, std::string, std::string) const override
    {
        return nullptr;
    }
    Kiv::UniquePtr<Histogram> CreateHistogram(std::string name, std::string units, std::string) const override
    {
        if (!m_makesHistograms)
            return nullptr;
        return Kiv::MakeUnique<RecordingHistogram>("test", this, std::move(name), std::move(units));
    }

    mutable std::vector<Recorded> recorded;

private:
    class RecordingHistogram : public Histogram
    {
    public:
        RecordingHistogram(const RecordingMeter* meter, std::string name, std::string units)
            : m_meter(meter), m_name(std::move(name)), m_units(std::move(units))
        {
        }
        void record(double value, Attributes attributes) override
        {
            m_meter->recorded.push_back({m_name, m_units, value, std::move(attributes)});
        }

    private:
        const RecordingMeter* m_meter;
        std::string m_name;
        std::string m_units;
    };

    bool m_makesHistograms;
};

// A clock that advances by a set step on every reading.
struct SteppingClock
{
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<SteppingClock>;
    static constexpr bool is_steady = true;
    static inline long long step = 0;
    static inline long long ticks = 0;
    static time_point now()
    {
        ticks += step;
        return time_point(duration(ticks));
    }
};

TEST(KivTracingUtils, DurationsAreWholeMicrosecondsTruncated)
{
    for (auto [step, micros] : {std::pair<long long, double>{1999, 1.0}, {999, 0.0}, {2000, 2.0}})
    {
        SCOPED_TRACE(step);
        SteppingClock::step = step;
        RecordingMeter meter;
        int result = TracingUtils::MakeCallWithTimingOn<SteppingClock, int>([] { return 42; }, "call.metric", meter,
                                                                            {{"rpc.method", "Op"}}, "d");
        EXPECT_EQ(result, 42);
        ASSERT_EQ(meter.recorded.size(), 1u);
        EXPECT_EQ(meter.recorded[0].name, "call.metric");
        EXPECT_EQ(meter.recorded[0].units, "Microseconds");
        EXPECT_EQ(meter.recorded[0].value, micros);
        EXPECT_EQ(meter.recorded[0].attributes.at("rpc.method"), "Op");
    }
}

TEST(KivTracingUtils, AMeterWithoutHistogramsGetsTheCallsOwnResult)
{
    CloudTest::ScopedCapturingLog log;
    RecordingMeter meter(false);
    EXPECT_TRUE(TracingUtils::MakeCallWithTiming<bool>([] { return true; }, "m", meter, {}));
    EXPECT_EQ(TracingUtils::MakeCallWithTiming<long>([] { return 250L; }, "m", meter, {}), 250L);
    int calls = 0;
    TracingUtils::MakeCallWithTiming<void>([&calls] { ++calls; }, "m", meter, {});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(meter.recorded.empty());
    std::vector<std::string> lines = log->LinesContaining("Failed to create histogram");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("[ERROR]"), std::string::npos);
    EXPECT_NE(lines[0].find("TracingUtil"), std::string::npos);
}

TEST(KivTracingUtils, OnlyKnownHttpMetricsAreEmitted)
{
    RecordingMeter meter;
    TracingUtils::EmitCoreHttpMetrics({{"RequestLatency", 30}, {"DnsLatency", 4}}, meter, {{"rpc.service", "S"}});
    ASSERT_EQ(meter.recorded.size(), 1u);
    EXPECT_EQ(meter.recorded[0].name, "tamsel.client.http.dns_duration");
    EXPECT_EQ(meter.recorded[0].value, 4.0);
    EXPECT_EQ(meter.recorded[0].attributes.at("rpc.service"), "S");

    const struct
    {
        const char* metric;
        const char* name;
        const char* units;
    } conversions[] = {
        {"ConnectLatency", "tamsel.client.http.connect_duration", "Microseconds"},
        {"DnsLatency", "tamsel.client.http.dns_duration", "Microseconds"},
        {"SslLatency", "tamsel.client.http.ssl_duration", "Microseconds"},
        {"DownloadSpeed", "tamsel.client.http.download_speed", "Bytes/Second"},
        {"UploadSpeed", "tamsel.client.http.upload_speed", "Bytes/Second"},
        {"Throughput", "tamsel.client.http.unknown_metric", "unknown"},
        {"Bogus", "tamsel.client.http.unknown_metric", "unknown"},
    };
    for (const auto& c : conversions)
        EXPECT_EQ(TracingUtils::ConvertCoreMetricToTamsel(c.metric),
                  std::make_pair(std::string(c.name), std::string(c.units)))
            << c.metric;
}

TEST(KivTelemetry, TheNoopProviderMakesEverythingAndLogsNothing)
{
    CloudTest::ScopedCapturingLog log;
    Kiv::UniquePtr<TelemetryProvider> provider = NoopTelemetryProvider::CreateProvider();
    ASSERT_TRUE(provider);
    std::shared_ptr<Tracer> tracer = provider->GetTracer("svc", {});
    EXPECT_EQ(tracer, provider->GetTracer("other", {})); // one shared tracer
    std::shared_ptr<TraceSpan> span = tracer->CreateSpan("Op", {}, SpanKind::CLIENT);
    EXPECT_EQ(span->GetName(), "Op");
    span->setStatus(TraceSpanStatus::OK);
    span->end();
    std::shared_ptr<Meter> meter = provider->GetMeter("svc", {});
    ASSERT_TRUE(meter);
    EXPECT_TRUE(meter->CreateHistogram("h", "u", "d"));
    EXPECT_TRUE(meter->CreateCounter("c", "u", "d"));
    EXPECT_TRUE(meter->CreateUpDownCounter("c", "u", "d"));
    EXPECT_TRUE(meter->CreateGauge("g", nullptr, "u", "d"));
    EXPECT_EQ(TracingUtils::MakeCallWithTiming<int>([] { return 7; }, "m", *meter, {}), 7);
    EXPECT_TRUE(log->LinesContaining("[ERROR]").empty());
}

TEST(KivTelemetry, InitAndShutdownRunOnceEach)
{
    int inits = 0;
    int shutdowns = 0;
    {
        TelemetryProvider provider(
            Kiv::MakeUnique<NoopTracerProvider>("test"), Kiv::MakeUnique<NoopMeterProvider>("test"),
            [&inits] { ++inits; }, [&shutdowns] { ++shutdowns; });
        EXPECT_EQ(inits, 1);
        EXPECT_EQ(shutdowns, 0);
    }
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(shutdowns, 1);
}
} // namespace
