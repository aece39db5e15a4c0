# Fuzz targets of the typed data model's text parsers: exact numerics, timestamps (and dates and times), GUIDs and
# day-to-second intervals with the interval text helpers.

# Any bytes as a number: a valid value must survive its text forms, extraction and scale changes must not fail
# outside their listed errors.
ovrin_add_fuzz_target(tdw_exact_numeric
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/ExactNumericFuzz.cpp"
  LINKS OvrinTypedDataWrapper)

# Any bytes as a timestamp, a time and a date: a valid value must read back from its own text.
ovrin_add_fuzz_target(tdw_timestamp
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/TimestampFuzz.cpp"
  LINKS OvrinTypedDataWrapper)

# Any bytes as a GUID: a valid value must read back from its own text.
ovrin_add_fuzz_target(tdw_guid
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/GuidFuzz.cpp"
  LINKS OvrinTypedDataWrapper)

# Any bytes as a day-to-second interval, and fuzzed precisions and values for the interval text helpers.
ovrin_add_fuzz_target(tdw_interval
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/IntervalFuzz.cpp"
  LINKS OvrinTypedDataWrapper)
