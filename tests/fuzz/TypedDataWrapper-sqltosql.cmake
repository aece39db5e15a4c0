# Fuzz target of the typed data model's SQL-to-SQL conversions of text.

# Any text as SQL VARCHAR and WVARCHAR into every target of the character rows whose converters exist: listed results
# only, narrow and wide agree, integers, exact numbers, GUIDs and binary values read back from their text.
ovrin_add_fuzz_target(tdw_sql_char_to_sql
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/SqlCharToSqlFuzz.cpp"
  LINKS OvrinTypedDataWrapper
  SECONDS 60)
