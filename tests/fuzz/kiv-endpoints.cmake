# Fuzz targets of the endpoint rules: the rule-set parser with the engine behind it, the partitions parser with
# "kiv.partition", the region patterns (compiler and matcher) and the template expander. Like every cloud test,
# their runs go through tests/cloud/run-offline and carry the label "cloud".
set(kiv_endpoints_fuzz_targets
  kiv_ruleset RulesetFuzz.cpp
  kiv_partitions PartitionsFuzz.cpp
  kiv_region_pattern RegionPatternFuzz.cpp
  kiv_template TemplateFuzz.cpp)
while(kiv_endpoints_fuzz_targets)
  list(POP_FRONT kiv_endpoints_fuzz_targets name source)
  ovrin_add_fuzz_target(${name}
    SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/${source}"
    LINKS OvrinKivCSdkutils
    SECONDS 30
    CLOUD)
endwhile()
