# Fuzz targets of the ODBC layer.

# Any bytes as a connection string, a browse step and the named data source's entries (the first byte is the output
# buffer's length) through the connection settings: load, merge, the driver's answer, output strings, a browse step,
# a copy and a reload. The program serves the installer library's function itself, so it is linked with its symbols
# exported.
ovrin_add_fuzz_target(odbc_connection_settings
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/ODBC/ConnectionSettingsFuzz.cpp"
  LINKS OvrinODBC -rdynamic
  SECONDS 30)
