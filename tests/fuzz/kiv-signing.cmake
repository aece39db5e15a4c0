# Fuzz target of request signing: fuzzed addresses and headers through the runtime signer and the SDK's signer. Like
# every cloud test, its runs go through tests/cloud/run-offline and carry the label "cloud".
ovrin_add_fuzz_target(kiv_signing
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/SigningFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)
