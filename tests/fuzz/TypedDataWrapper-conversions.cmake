# Fuzz targets of the typed data model's result conversions of text: to the C numbers and BIT, to the C date-time
# structures and GUID, and to the C interval structures, each from narrow and wide sources.

# Any text to every C number and BIT: expected results only, exact integers, narrow and wide agree.
ovrin_add_fuzz_target(tdw_char_to_number
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/CharToNumberFuzz.cpp"
  LINKS OvrinTypedDataWrapper)

# Any text to C DATE, TIME, TIMESTAMP and GUID: expected results only, valid values stored.
ovrin_add_fuzz_target(tdw_char_to_datetime
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/CharToDateTimeFuzz.cpp"
  LINKS OvrinTypedDataWrapper)

# Any text, field text or literal, to the thirteen C interval structures with fuzzed precisions.
ovrin_add_fuzz_target(tdw_char_to_interval
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/CharToIntervalFuzz.cpp"
  LINKS OvrinTypedDataWrapper)

# Any DATE, TIME, TIMESTAMP or interval image, precisions, flags and capacity through every cell of their rows:
# expected results only, nothing thrown, nothing written past the buffer.
ovrin_add_fuzz_target(tdw_datetime_interval_to_c
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/DateTimeIntervalToCFuzz.cpp"
  LINKS OvrinTypedDataWrapper)

# Any numeric value (every REAL and DOUBLE bit pattern, integers, exact values), precisions, flags, encodings and
# capacity through every cell of the numeric rows: expected results only, nothing written past the buffer, the
# converter and the functor agree.
# Each of its inputs runs through every cell, some 35,000 coverage features: libFuzzer's entropic schedule, which
# updates a count per feature and input, took three quarters of the test's corpus run; its short run goes without it.
ovrin_add_fuzz_target(tdw_number_to_c
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/NumberToCFuzz.cpp"
  LINKS OvrinTypedDataWrapper
  CI_FLAGS -entropic=0)
