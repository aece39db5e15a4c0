# Fuzz targets of the cloud SDK core: the timestamp parsers, the JSON reader, the XML document and the lenient Base64
# decoder. Like every cloud test, their runs go through tests/cloud/run-offline and carry the label "cloud".
set(kiv_sdk_core_fuzz_targets kiv_datetime kiv_base64_lenient kiv_json kiv_xml)

ovrin_add_fuzz_target(kiv_datetime
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/DateTimeFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30)

ovrin_add_fuzz_target(kiv_base64_lenient
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/Base64LenientFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30)

ovrin_add_fuzz_target(kiv_json
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/JsonFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30)

ovrin_add_fuzz_target(kiv_xml
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/XmlFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30)

foreach(name IN LISTS kiv_sdk_core_fuzz_targets)
  foreach(kind IN ITEMS fuzz replay)
    if(TARGET ${kind}_${name})
      set_target_properties(${kind}_${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/cloud/run-offline")
      set_property(TEST ${kind}.${name} APPEND PROPERTY LABELS cloud)
    endif()
  endforeach()
endforeach()
