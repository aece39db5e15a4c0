# Fuzz targets of the driver.

# The driver's objects and result sets, empty: the targets link the driver library without making any of them.
add_library(OvrinPostgreSQLODBCFuzzSeams OBJECT "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/DriverSeams.cpp")
target_include_directories(OvrinPostgreSQLODBCFuzzSeams PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(OvrinPostgreSQLODBCFuzzSeams PUBLIC OvrinPostgreSQLODBC)

# Any bytes as server text in each character-backed holder (typed access, then a copy into an application buffer
# of fuzzed length) and as a parameter's date, time or timestamp text.
ovrin_add_fuzz_target(vud_char_values
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/CharValuesFuzz.cpp"
  LINKS OvrinPostgreSQLODBCFuzzSeams OvrinPostgreSQLODBC)

# Any text through the escape rewriter with the driver's replacer, with parameter replacement on and off.
ovrin_add_fuzz_target(vud_replacer
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/ReplacerFuzz.cpp"
  LINKS OvrinPostgreSQLODBCFuzzSeams OvrinPostgreSQLODBC)

# Any connection keys read into the settings record: the known failures only, and a record whose limits hold.
ovrin_add_fuzz_target(vud_connect_keys
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/ConnectKeysFuzz.cpp"
  LINKS OvrinPostgreSQLODBCFuzzSeams OvrinPostgreSQLODBC)

# Catalog-function arguments through the query builder and the statement plan: markers against parameters.
ovrin_add_fuzz_target(vud_catalog_arguments
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/CatalogArgumentsFuzz.cpp"
  LINKS OvrinPostgreSQLODBCFuzzSeams OvrinPostgreSQLODBC)
