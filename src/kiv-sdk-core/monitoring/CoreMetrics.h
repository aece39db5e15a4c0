// What the request pipeline hands to monitoring about one attempt.
#pragma once

#include "kiv-sdk-core/http/HttpTypes.h"

namespace Kiv
{
namespace Monitoring
{
struct CoreMetricsCollection
{
    /// The HTTP client's metrics of the attempt, by name.
    Http::HttpClientMetricsCollection httpClientMetrics;
};
} // namespace Monitoring
} // namespace Kiv
