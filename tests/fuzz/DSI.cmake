# Fuzz targets of the data-store interface layer.

# Any bytes read as an XML message file, with the read paused after every n-th message (n from the first byte).
ovrin_add_fuzz_target(dsi_message_file
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DSI/MessageFileFuzz.cpp"
  LINKS OvrinDSI
  SECONDS 30)

# Any bytes as a LIKE pattern, an optional escape and a value of the binary collation (the first byte picks the
# encoding and the escape), checked against a plain LIKE wherever neither side holds a blank.
ovrin_add_fuzz_target(dsi_like_pattern
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DSI/LikePatternFuzz.cpp"
  LINKS OvrinDSI
  SECONDS 30)

# Any bytes as a catalog argument of one filter kind (the first byte) with its escape and quote (the second), matched
# against cells made of the rest of the input, some of them NULL over the bytes of a value.
ovrin_add_fuzz_target(dsi_metadata_filter
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DSI/MetadataFilterFuzz.cpp"
  LINKS OvrinDSI
  SECONDS 30)
