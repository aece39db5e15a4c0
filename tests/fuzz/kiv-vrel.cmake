# Fuzz target of the token-service client: its result reader over any XML. Its runs go through tests/cloud/run-offline
# and carry the label "cloud".

ovrin_add_fuzz_target(kiv_vrel_result
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/VrelResultFuzz.cpp"
  LINKS OvrinKivVrel
  SECONDS 30
  CLOUD)
