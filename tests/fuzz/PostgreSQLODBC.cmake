# Fuzz targets of the driver.

# Any bytes as server text in each character-backed holder (typed access, then a copy into an application buffer
# of fuzzed length) and as a parameter's date, time or timestamp text.
ovrin_add_fuzz_target(vud_char_values
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/CharValuesFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)
