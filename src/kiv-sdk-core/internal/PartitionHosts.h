// How the credential clients join their host names: the scheme's prefix, then a service label or prefix, the region,
// the public service domain, and the country partition's suffix for that partition's regions.
#pragma once

#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/http/Scheme.h"

#include <string>

namespace Kiv
{
namespace Internal
{
/// "https://" for HTTPS, "http://" otherwise.
inline std::string SchemePrefix(Http::Scheme scheme)
{
    return scheme == Http::Scheme::HTTPS ? "https://" : "http://";
}

/// The region's regional host tail: region, ".", the public service domain, and the partition suffix when the region
/// is one of the country partition's.
inline std::string RegionalHost(const std::string& region)
{
    std::string host = region + "." + EndpointData::kPublicServiceDomain;
    if (region == EndpointData::kNationRegionNorth || region == EndpointData::kNationRegionWest)
        host += EndpointData::kNationPartitionSuffix;
    return host;
}
} // namespace Internal
} // namespace Kiv
