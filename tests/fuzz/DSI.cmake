# Fuzz targets of the data-store interface layer.

# Any bytes read as an XML message file, with the read paused after every n-th message (n from the first byte).
ovrin_add_fuzz_target(dsi_message_file
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DSI/MessageFileFuzz.cpp"
  LINKS OvrinDSI
  SECONDS 30)
