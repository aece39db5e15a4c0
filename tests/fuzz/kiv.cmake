# Fuzz targets of the cloud common runtime: the URI parser and the strict Base64 decoder. Like every cloud test,
# their runs go through tests/cloud/run-offline and carry the label "cloud".
ovrin_add_fuzz_target(kiv_uri
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/UriFuzz.cpp"
  LINKS OvrinKivCCommon
  SECONDS 30
  CLOUD)

ovrin_add_fuzz_target(kiv_base64_strict
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/Base64StrictFuzz.cpp"
  LINKS OvrinKivCCommon
  SECONDS 30
  CLOUD)
