// The timing of calls into histograms, the conversion of the HTTP client's metrics, and the metric names and
// attribute keys every caller uses.
#pragma once

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/http/HttpTypes.h"
#include "kiv-sdk-core/tracing/Meter.h"

#include <chrono>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace tamsel
{
namespace components
{
namespace tracing
{
class TracingUtils
{
public:
    static constexpr char MICROSECOND_METRIC_TYPE[] = "Microseconds";
    static constexpr char BYTES_PER_SECOND_METRIC_TYPE[] = "Bytes/Second";
    static constexpr char TAMSEL_CLIENT_DURATION_METRIC[] = "tamsel.client.duration";
    static constexpr char TAMSEL_CLIENT_ENDPOINT_RESOLUTION_METRIC[] = "tamsel.client.resolve_endpoint_duration";
    static constexpr char TAMSEL_CLIENT_DESERIALIZATION_METRIC[] = "tamsel.client.deserialization_duration";
    static constexpr char TAMSEL_CLIENT_SERIALIZATION_METRIC[] = "tamsel.client.serialization_duration";
    static constexpr char TAMSEL_CLIENT_SERVICE_CALL_METRIC[] = "tamsel.client.service_call_duration";
    static constexpr char TAMSEL_CLIENT_SIGNING_METRIC[] = "tamsel.client.auth.signing_duration";
    static constexpr char TAMSEL_CLIENT_SERVICE_BACKOFF_DELAY_METRIC[] = "tamsel.client.backoff_delay";
    static constexpr char TAMSEL_CLIENT_SERVICE_ATTEMPTS_METRIC[] = "tamsel.client.attempts";
    static constexpr char TAMSEL_METHOD_KIV_VALUE[] = "kiv-api";
    static constexpr char TAMSEL_SERVICE_DIMENSION[] = "rpc.service";
    static constexpr char TAMSEL_METHOD_DIMENSION[] = "rpc.method";
    static constexpr char TAMSEL_SYSTEM_DIMENSION[] = "rpc.system";
    static constexpr char TAMSEL_METRICS_DNS_DURATION[] = "tamsel.client.http.dns_duration";
    static constexpr char TAMSEL_METRICS_CONNECT_DURATION[] = "tamsel.client.http.connect_duration";
    static constexpr char TAMSEL_METRICS_SSL_DURATION[] = "tamsel.client.http.ssl_duration";
    static constexpr char TAMSEL_METRICS_DOWNLOAD_SPEED_METRIC[] = "tamsel.client.http.download_speed";
    static constexpr char TAMSEL_METRICS_UPLOAD_SPEED_METRIC[] = "tamsel.client.http.upload_speed";
    static constexpr char TAMSEL_METRICS_UNKNOWN_METRIC[] = "tamsel.client.http.unknown_metric";

    /// Runs the call, records its duration in whole microseconds (truncated) in a histogram of the meter under the
    /// metric name, and returns the call's result. A meter that makes no histogram gets the Error line "Failed to
    /// create histogram" (tag "TracingUtil"); nothing is recorded and the result is returned all the same.
    template <typename T>
    static T MakeCallWithTiming(std::function<T()> call, const std::string& metricName, const Meter& meter,
                                Attributes&& attributes, const std::string& description = "")
    {
        return MakeCallWithTimingOn<std::chrono::steady_clock, T>(std::move(call), metricName, meter,
                                                                  std::move(attributes), description);
    }

    /// The same over any monotonic clock type.
    template <typename Clock, typename T>
    static T MakeCallWithTimingOn(std::function<T()> call, const std::string& metricName, const Meter& meter,
                                  Attributes&& attributes, const std::string& description)
    {
        auto start = Clock::now();
        if constexpr (std::is_void_v<T>)
        {
            call();
            RecordDuration(ToMicroseconds(Clock::now() - start), metricName, meter, std::move(attributes), description);
        }
        else
        {
            T result = call();
            RecordDuration(ToMicroseconds(Clock::now() - start), metricName, meter, std::move(attributes), description);
            return result;
        }
    }

    /// Records each metric the conversion knows (in name order) in a histogram of its converted name and units.
    static void EmitCoreHttpMetrics(const Kiv::Http::HttpClientMetricsCollection& httpMetrics, const Meter& meter,
                                    Attributes&& attributes, const std::string& description = "");
    /// The metric name and units of an HTTP client metric; the unknown metric and "unknown" for the rest.
    static std::pair<std::string, std::string> ConvertCoreMetricToTamsel(const std::string& name);

private:
    template <typename Duration> static long long ToMicroseconds(Duration elapsed)
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000;
    }
    static void RecordDuration(long long microseconds, const std::string& metricName, const Meter& meter,
                               Attributes&& attributes, const std::string& description);
};
} // namespace tracing
} // namespace components
} // namespace tamsel
