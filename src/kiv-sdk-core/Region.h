// Region texts: the region a request is signed for.
#pragma once

#include <string>

namespace Kiv
{
namespace Region
{
/// The global pseudo regions sign for the default region; a "fips-" prefix, or else a "-fips" suffix, is dropped.
std::string ComputeSignerRegion(const std::string& region);
} // namespace Region
} // namespace Kiv
