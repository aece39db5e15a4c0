// Calendar wrappers.
#include "kiv-sdk-core/utils/Time.h"

namespace Kiv
{
namespace Time
{
time_t TimeGM(tm* const t)
{
    return timegm(t);
}

void LocalTime(tm* t, std::time_t time)
{
    localtime_r(&time, t);
}

void GMTime(tm* t, std::time_t time)
{
    gmtime_r(&time, t);
}
} // namespace Time
} // namespace Kiv
