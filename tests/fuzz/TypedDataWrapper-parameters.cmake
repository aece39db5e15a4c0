# Fuzz targets of the typed data model's parameter conversions: text through the converter frame into every SQL
# type, the hexadecimal reader of binary parameters, and the numeric C types into their SQL types.

# Any text as C CHAR and C WCHAR into every SQL type with fuzzed lengths, precisions and encodings: expected
# results only, nothing written past the target, narrow and wide agree.
ovrin_add_fuzz_target(tdw_char_to_sql
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/CharToSqlFuzz.cpp"
  LINKS OvrinTypedDataWrapper
  SECONDS 60)

# Any bytes as hexadecimal text: accepted exactly when they are an even run of digits, the bytes they spell.
ovrin_add_fuzz_target(tdw_hex_reader
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/HexReaderFuzz.cpp"
  LINKS OvrinTypedDataWrapper
  SECONDS 30)

# Any value of the numeric C types (every FLOAT and DOUBLE bit pattern, numeric structures with any bytes) with fuzzed
# scales and SQL descriptions through every cell of their rows: expected results only, refused targets untouched, text
# of numbers within the length, stored values that read back.
# As tdw_number_to_c, each input runs through every cell: the short run goes without the entropic schedule, which took
# half of its corpus run.
ovrin_add_fuzz_target(tdw_number_param
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/NumberParamFuzz.cpp"
  LINKS OvrinTypedDataWrapper
  CI_FLAGS -entropic=0)
