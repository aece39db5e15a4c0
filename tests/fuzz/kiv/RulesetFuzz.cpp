// Fuzz target: any bytes as an endpoint rule set. A parse fails with one of its two codes and leaves nothing
// allocated, or gives a rule set that then resolves (over a small partitions text, with fixed parameters) to a
// result or one of the engine's failure codes, without a fatal assertion or a leak.
#include "EndpointsFuzzSupport.h"

namespace
{
const char kPartitions[] = R"({"version":"1.1","partitions":[
 {"id":"kiv","outputs":{"name":"kiv","dnsSuffix":"kiv.test","dualStackDnsSuffix":"dual.kiv.test",
  "supportsFIPS":true,"supportsDualStack":true,"implicitGlobalRegion":"kv-central-1"},
  "regionRegex":"^kv\\-\\w+\\-\\d+$","regions":{"kiv-global":{},"kv-test-1":{"dnsSuffix":"other.kiv.test"}}},
 {"id":"kiv-sealed","outputs":{"name":"kiv-sealed","dnsSuffix":"sealed.test","supportsFIPS":false,
  "supportsDualStack":false},"regionRegex":"^se\\-\\w+\\-\\d+$","regions":{}}]})";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kiv_endpoints_fuzz;
    start_library();
    kiv_allocator* allocator = kiv_default_allocator();
    kiv_reset_error();
    kiv_endpoints_ruleset* ruleset =
        kiv_endpoints_ruleset_new_from_string(allocator, kiv_byte_cursor_from_array(data, size));
    if (ruleset == nullptr)
    {
        check_last_error_among(
            {KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED, KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_RULESET});
        return 0;
    }
    kiv_partitions_config* partitions = kiv_partitions_config_new_from_string(allocator, text(kPartitions));
    check(partitions != nullptr);
    for (const char* region : {"kv-east-1", "kv-test-1", "se-north-1", ""})
        resolve_once(ruleset, partitions, region);
    kiv_partitions_config_release(partitions);
    kiv_endpoints_ruleset_release(ruleset);
    return 0;
}
