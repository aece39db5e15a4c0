// The names of the per-request HTTP metrics, both ways: type to name and name to type.
#pragma once

#include <cstdint>
#include <string>

namespace Kiv
{
namespace Monitoring
{
enum class HttpClientMetricsType : int32_t
{
#define HTTP_CLIENT_METRIC(TYPE, CONSTANT, NAME) TYPE,
#include "kiv-sdk-core/monitoring/HttpClientMetrics.def"
    Unknown,
};

#define HTTP_CLIENT_METRIC(TYPE, CONSTANT, NAME) inline constexpr char CONSTANT[] = NAME;
#include "kiv-sdk-core/monitoring/HttpClientMetrics.def"

/// "Unknown" for Unknown and for any value outside the enumeration.
std::string GetHttpClientMetricNameByType(HttpClientMetricsType type);
/// Compares the names' 32-bit hashes; any other name gives Unknown.
HttpClientMetricsType GetHttpClientMetricTypeByName(const std::string& name);
} // namespace Monitoring
} // namespace Kiv
