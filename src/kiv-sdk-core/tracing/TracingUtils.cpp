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
} // namespace

void TracingUtils::RecordDuration(long long microseconds, const std::string& metricName, const Meter& meter,
                                  Attributes&& attributes, const std::string& description)
{
    Kiv::UniquePtr<Histogram> histogram = meter.CreateHistogram(metricName, MICROSECOND_METRIC_TYPE, description);
    if (!histogram)
    {
        KIV_LOGSTREAM_ERROR(TRACING_UTIL_LOG_TAG, "Failed to create histogram");
        return;
    }
    histogram->record(static_cast<double>(microseconds), std::move(attributes));
}

void TracingUtils::EmitCoreHttpMetrics(const Kiv::Http::HttpClientMetricsCollection& httpMetrics, const Meter& meter,
                                       Attributes&& attributes, const std::string& description)
{
    for (const auto& [name, value] : httpMetrics)
    {
        auto [metricName, units] = ConvertCoreMetricToTamsel(name);
        if (metricName == TAMSEL_METRICS_UNKNOWN_METRIC)
            continue;
        Kiv::UniquePtr<Histogram> histogram = meter.CreateHistogram(metricName, units, description);
        if (!histogram)
        {
            KIV_LOGSTREAM_ERROR(TRACING_UTIL_LOG_TAG, "Failed to create histogram");
            continue;
        }
        histogram->record(static_cast<double>(value), attributes);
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
