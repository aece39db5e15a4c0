// The signer-region mapping.
#include "kiv-sdk-core/Region.h"

#include "kiv-endpoints/EndpointSettings.h"

namespace Kiv
{
namespace Region
{
namespace
{
constexpr const char* GLOBAL_PSEUDO_REGIONS[] = {"kiv-global", "fips-kiv-global", "blobra-external-1"};
constexpr char FIPS_PREFIX[] = "fips-";
constexpr char FIPS_SUFFIX[] = "-fips";
constexpr size_t FIPS_MARK_LENGTH = sizeof(FIPS_PREFIX) - 1;
} // namespace

std::string ComputeSignerRegion(const std::string& region)
{
    for (const char* global : GLOBAL_PSEUDO_REGIONS)
    {
        if (region == global)
            return EndpointData::kDefaultRegion;
    }
    if (region.size() >= FIPS_MARK_LENGTH && region.compare(0, FIPS_MARK_LENGTH, FIPS_PREFIX) == 0)
        return region.substr(FIPS_MARK_LENGTH);
    if (region.size() >= FIPS_MARK_LENGTH &&
        region.compare(region.size() - FIPS_MARK_LENGTH, FIPS_MARK_LENGTH, FIPS_SUFFIX) == 0)
        return region.substr(0, region.size() - FIPS_MARK_LENGTH);
    return region;
}
} // namespace Region
} // namespace Kiv
