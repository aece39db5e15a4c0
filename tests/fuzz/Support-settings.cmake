# Fuzz targets of the settings parsers: connection strings and ini files.
ovrin_add_fuzz_target(support_connection_string
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/Support/ConnectionStringFuzz.cpp"
  LINKS OvrinSupport)
ovrin_add_fuzz_target(support_ini_file
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/Support/IniFileFuzz.cpp"
  LINKS OvrinSupport)
