// The signer region of a configured region.
#include "kiv-sdk-core/Region.h"

#include "kiv-endpoints/EndpointSettings.h"

namespace Kiv
{
namespace Region
{
std::string ComputeSignerRegion(const std::string& region)
{
    if (region == "kiv-global" || region == "fips-kiv-global" || region == "blobra-external-1")
        return EndpointData::kDefaultRegion;
    if (region.size() >= 5 && region.compare(0, 5, "fips-") == 0)
        return region.substr(5);
    if (region.size() >= 5 && region.compare(region.size() - 5, 5, "-fips") == 0)
        return region.substr(0, region.size() - 5);
    return region;
}
} // namespace Region
} // namespace Kiv
