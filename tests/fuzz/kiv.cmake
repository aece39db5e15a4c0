# Fuzz targets of the cloud common runtime: the URI parser and the strict Base64 decoder. Like every cloud test,
# their runs go through tests/cloud/run-offline and carry the label "cloud".
ovrin_add_fuzz_target(kiv_uri
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/UriFuzz.cpp"
  LINKS OvrinKivCCommon
  SECONDS 30)

ovrin_add_fuzz_target(kiv_base64_strict
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/Base64StrictFuzz.cpp"
  LINKS OvrinKivCCommon
  SECONDS 30)

foreach(name IN ITEMS kiv_uri kiv_base64_strict)
  foreach(kind IN ITEMS fuzz replay)
    if(TARGET ${kind}_${name})
      set_target_properties(${kind}_${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/cloud/run-offline")
      set_property(TEST ${kind}.${name} APPEND PROPERTY LABELS cloud)
    endif()
  endforeach()
endforeach()
