# Fuzz targets of the cloud SDK's HTTP messages, error marshallers and shared config files: the URI splitter, the
# JSON and XML error marshallers and the config file parser. Like every cloud test, their runs go through
# tests/cloud/run-offline and carry the label "cloud".
set(kiv_sdk_http_fuzz_targets kiv_http_uri kiv_error_marshaller kiv_config_file)

ovrin_add_fuzz_target(kiv_http_uri
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/HttpUriFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30)

ovrin_add_fuzz_target(kiv_error_marshaller
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/ErrorMarshallerFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30)

ovrin_add_fuzz_target(kiv_config_file
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/ConfigFileFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30)

foreach(name IN LISTS kiv_sdk_http_fuzz_targets)
  foreach(kind IN ITEMS fuzz replay)
    if(TARGET ${kind}_${name})
      set_target_properties(${kind}_${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/cloud/run-offline")
      set_property(TEST ${kind}.${name} APPEND PROPERTY LABELS cloud)
    endif()
  endforeach()
endforeach()
