# Fuzz targets of the cloud SDK's HTTP messages, error marshallers and shared config files: the URI splitter, the
# JSON and XML error marshallers, the config file parser and the credential mask of logged HTTP text. Like every
# cloud test, their runs go through tests/cloud/run-offline and carry the label "cloud".

ovrin_add_fuzz_target(kiv_http_uri
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/HttpUriFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)

ovrin_add_fuzz_target(kiv_error_marshaller
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/ErrorMarshallerFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)

ovrin_add_fuzz_target(kiv_config_file
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/ConfigFileFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)

ovrin_add_fuzz_target(kiv_secret_mask
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/SecretMaskFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)
