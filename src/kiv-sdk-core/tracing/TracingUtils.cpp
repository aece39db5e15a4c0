// The timing of calls into histograms and the conversion of the HTTP client's metrics.
#include "kiv-sdk-core/tracing/TracingUtils.h"

#include "kiv-sdk-core/monitoring/HttpClientMetrics.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace tamsel
{
namespace components
{
namespace tracing
{
namespace
{
const char* const TRACING_UTIL_LOG_TAG = "TracingUtil";

// One value into a new histogram of the meter; a meter that makes none gets the Error line and records nothing.
void RecordInHistogram(const Meter& meter, const std::string& name, const std::string& units,
                       const std::string& description, double value, Attributes attributes)
{
    Kiv::UniquePtr<Histogram> histogram = meter.CreateHistogram(name, units, description);
    if (!histogram)
    {
        KIV_LOGSTREAM_ERROR(TRACING_UTIL_LOG_TAG, "Failed to create histogram");
        return;
    }
    histogram->record(value, std::move(attributes));
}
} // namespace

void TracingUtils::RecordDuration(long long microseconds, const std::string& metricName, const Meter& meter,
                                  Attributes&& attributes, const std::string& description)
{
    RecordInHistogram(meter, metricName, MICROSECOND_METRIC_TYPE, description, static_cast<double>(microseconds),
                      std::move(attributes));
}

void TracingUtils::EmitCoreHttpMetrics(const Kiv::Http::HttpClientMetricsCollection& httpMetrics, const Meter& meter,
                                       Attributes&& attributes, const std::string& description)
{
    for (const auto& [name, value] : httpMetrics)
    {
        auto [metricName, units] = ConvertCoreMetricToTamsel(name);
        if (metricName != TAMSEL_METRICS_UNKNOWN_METRIC)
            RecordInHistogram(meter, metricName, units, description, static_cast<double>(value), attributes);
    }
}

std::pair<std::string, std::string> TracingUtils::ConvertCoreMetricToTamsel(const std::string& name)
{
    using Kiv::Monitoring::HttpClientMetricsType;
    switch (Kiv::Monitoring::GetHttpClientMetricTypeByName(name))
    {
    case HttpClientMetricsType::ConnectLatency:
        return {TAMSEL_METRICS_CONNECT_DURATION, MICROSECOND_METRIC_TYPE};
    case HttpClientMetricsType::DnsLatency:
        return {TAMSEL_METRICS_DNS_DURATION, MICROSECOND_METRIC_TYPE};
    case HttpClientMetricsType::SslLatency:
        return {TAMSEL_METRICS_SSL_DURATION, MICROSECOND_METRIC_TYPE};
    case HttpClientMetricsType::DownloadSpeed:
        return {TAMSEL_METRICS_DOWNLOAD_SPEED_METRIC, BYTES_PER_SECOND_METRIC_TYPE};
    case HttpClientMetricsType::UploadSpeed:
        return {TAMSEL_METRICS_UPLOAD_SPEED_METRIC, BYTES_PER_SECOND_METRIC_TYPE};
    default:
        return {TAMSEL_METRICS_UNKNOWN_METRIC, "unknown"};
    }
}
} // namespace tracing
} // namespace components
} // namespace tamsel
