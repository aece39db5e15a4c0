// The region a service client signs for, given its configured region.
#pragma once

#include <string>

namespace Kiv
{
namespace Region
{
/// The SDK's default region for the global pseudo-regions ("kiv-global", "fips-kiv-global", "blobra-external-1");
/// otherwise the region without a "fips-" prefix or, failing that, a "-fips" suffix.
std::string ComputeSignerRegion(const std::string& region);
} // namespace Region
} // namespace Kiv
