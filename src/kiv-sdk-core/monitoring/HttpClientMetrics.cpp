// The names of the per-request HTTP metrics.
#include "kiv-sdk-core/monitoring/HttpClientMetrics.h"

#include "kiv-sdk-core/utils/HashingUtils.h"

#include <array>
#include <string_view>

namespace Kiv
{
namespace Monitoring
{
namespace
{
// Translates HTTP metric types to names and back through one table. The table and the enumeration
// are filled from the same .def list, so a type's numeric value is also its index here. Both
// directions fall back to Unknown, whose value is the table size, 11, and which therefore has no
// entry.
constexpr std::array<std::string_view, static_cast<size_t>(HttpClientMetricsType::Unknown)> METRIC_NAMES = {
#define HTTP_CLIENT_METRIC(TYPE, CONSTANT, NAME) NAME,
#include "kiv-sdk-core/monitoring/HttpClientMetrics.def"
};
static_assert(METRIC_NAMES.size() == 11, "eleven metric names");
static_assert(METRIC_NAMES[static_cast<size_t>(HttpClientMetricsType::DownloadSpeed)] == "DownloadSpeed" &&
                  METRIC_NAMES[static_cast<size_t>(HttpClientMetricsType::Throughput)] == "Throughput",
              "DownloadSpeed comes before Throughput");
} // namespace

std::string GetHttpClientMetricNameByType(HttpClientMetricsType type)
{
    // A negative value converts to a huge size_t, so one bounds test covers both ends: -1 and 11
    // both give "Unknown".
    auto index = static_cast<size_t>(type);
    return index < METRIC_NAMES.size() ? std::string(METRIC_NAMES[index]) : std::string("Unknown");
}

HttpClientMetricsType GetHttpClientMetricTypeByName(const std::string& name)
{
    int hash = Utils::HashingUtils::HashString(name.c_str());
    for (size_t index = 0; index < METRIC_NAMES.size(); ++index)
        if (hash == Utils::HashingUtils::HashString(std::string(METRIC_NAMES[index]).c_str()))
            return static_cast<HttpClientMetricsType>(index);
    return HttpClientMetricsType::Unknown;
}
} // namespace Monitoring
} // namespace Kiv
