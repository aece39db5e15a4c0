# Fuzz target of the readers of bare interval field text that the SQL-to-SQL conversions use.

# Any text through the day-time reader (any fractional precision), the year-month reader and the digit reader, each
# given an exact-size heap copy: only their listed results, and on success fields within the bounds they promise.
ovrin_add_fuzz_target(tdw_sql_interval_text
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/SqlIntervalTextFuzz.cpp"
  LINKS OvrinTypedDataWrapper
  SECONDS 60)
