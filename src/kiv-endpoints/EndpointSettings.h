// The product's fixed hosts, addresses and regions as constants (kDefaultRegion, ...) and as one table that test
// harnesses read their host lists from.
#pragma once

#include <cstddef>

namespace Kiv
{
namespace EndpointData
{
enum class SettingKind
{
    REGION,        // a region name
    DOMAIN,        // a DNS domain
    DOMAIN_SUFFIX, // text appended to a host name, beginning with "."
    HOST_LABEL,    // one DNS label of a service's host names
    HOST_PREFIX,   // labels put before a region, ending with "."
    HOST,          // a whole host name
    IPV4_ADDRESS,
    IPV6_ADDRESS,
};

#define KIV_ENDPOINT_SETTING(NAME, KIND, VALUE) inline constexpr char k##NAME[] = VALUE;
#include "kiv-endpoints/EndpointSettings.def"

struct Setting
{
    const char* name; // the row's name, "DefaultRegion"
    SettingKind kind;
    const char* value;
};

inline constexpr Setting kSettings[] = {
#define KIV_ENDPOINT_SETTING(NAME, KIND, VALUE) {#NAME, SettingKind::KIND, VALUE},
#include "kiv-endpoints/EndpointSettings.def"
};
inline constexpr size_t kSettingCount = sizeof(kSettings) / sizeof(kSettings[0]);
static_assert(kSettingCount == 18, "a new row needs its place in the tests of the endpoint data");
} // namespace EndpointData
} // namespace Kiv
