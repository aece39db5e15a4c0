# Fuzz targets of the driver.

# Any bytes as server text in each character-backed holder (typed access, then a copy into an application buffer
# of fuzzed length) and as a parameter's date, time or timestamp text.
ovrin_add_fuzz_target(vud_char_values
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/CharValuesFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)

# Any text through the escape rewriter with the driver's replacer, with parameter replacement on and off.
ovrin_add_fuzz_target(vud_replacer
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/ReplacerFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)

# Any connection keys read into the settings record: the known failures only, and a record whose limits hold.
ovrin_add_fuzz_target(vud_connect_keys
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/ConnectKeysFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)

# Any bytes as the service's date, timestamp, money and interval text, each in a heap block of exactly its size.
ovrin_add_fuzz_target(vud_server_text
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/ServerTextFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)

# Any text through the statement scanner and the multi-row INSERT batcher.
ovrin_add_fuzz_target(vud_query_parser
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/QueryParserFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)

# Any bytes as a binary cell's server text (hexadecimal, bare digits or escape form), in a heap block of exactly its
# size, decoded whole and in pieces of a fuzzed size.
ovrin_add_fuzz_target(vud_binary_cell
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/BinaryCellFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)

# Catalog-function arguments through the query builder and the statement plan: markers against parameters.
ovrin_add_fuzz_target(vud_catalog_arguments
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/CatalogArgumentsFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)

# Any text as a procedure call, analysed against a few catalog rows, with and without the return-value form.
ovrin_add_fuzz_target(vud_procedure_call
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/ProcedureCallFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)
