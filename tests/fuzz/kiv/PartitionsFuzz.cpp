// Fuzz target: any bytes as a partitions text. A parse fails with one of its two codes, or gives a config whose
// every listed region and partition id, and a few regions of no partition, resolve through "kiv.partition" to the
// partition's record or to the missing-partition failure, without reading released memory or leaking.
#include "EndpointsFuzzSupport.h"

#include <string>
#include <vector>

namespace
{
// Returns the partition record of its region, or an error rule's message when the partition is missing.
const char kRuleSet[] = R"({"version":"1.0","parameters":{"Region":{"type":"string"}},"rules":[
 {"type":"endpoint","conditions":[{"fn":"kiv.partition","argv":[{"ref":"Region"}],"assign":"p"}],
  "endpoint":{"url":"https://x.test","properties":{"p":"{Region}"}}}]})";

void add_names(const kiv_hash_table* table, std::vector<std::string>* names)
{
    for (kiv_hash_iter iter = kiv_hash_iter_begin(table); !kiv_hash_iter_done(&iter); kiv_hash_iter_next(&iter))
    {
        const auto* name = static_cast<const kiv_byte_cursor*>(iter.element.key);
        names->emplace_back(reinterpret_cast<const char*>(name->ptr), name->len);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kiv_endpoints_fuzz;
    start_library();
    kiv_allocator* allocator = kiv_default_allocator();
    kiv_reset_error();
    kiv_partitions_config* partitions =
        kiv_partitions_config_new_from_string(allocator, kiv_byte_cursor_from_array(data, size));
    if (partitions == nullptr)
    {
        check_last_error_among({KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED, KIV_ERROR_SDKUTILS_PARTITIONS_UNSUPPORTED});
        return 0;
    }
    std::vector<std::string> regions = {"", "kv-east-1", std::string(51, 'k')};
    add_names(&partitions->region_to_partition_info, &regions);
    add_names(&partitions->base_partitions, &regions);
    kiv_endpoints_ruleset* ruleset = kiv_endpoints_ruleset_new_from_string(allocator, text(kRuleSet));
    check(ruleset != nullptr);
    for (const std::string& region : regions)
        resolve_once(ruleset, partitions, region.c_str());
    kiv_endpoints_ruleset_release(ruleset);
    kiv_partitions_config_release(partitions);
    return 0;
}
