# Fuzz targets of the bulk conversion loop and the bulk cells built so far.

# Any segment (kind, NULL marks, bytes, capacity, strides) through the character cells of two fuzzed encodings:
# every row as the single-value converter gives it, nothing written past a row's capacity or without a buffer. The
# driver's text-parsed cells are held to the driver's single-value converters, hence the driver library.
ovrin_add_fuzz_target(tdw_bulk_cells
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/BulkCellsFuzz.cpp"
  LINKS OvrinPostgreSQLODBC)
