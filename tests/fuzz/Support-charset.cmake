# Fuzz targets of the support runtime's charset conversion.

# The charset routines on any bytes, pair, flags and target room: the vector paths must give what the character
# loop gives, and a target of the routine's size bound must never be reported full.
ovrin_add_fuzz_target(support_charset_routines
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/Support/CharsetRoutinesFuzz.cpp"
  LINKS OvrinSupport)

# The stream converters on any bytes, encoding pair, terminator choice, target size and chunk sizes: the pieces must
# join to the one-shot conversion and no target may be overrun.
ovrin_add_fuzz_target(support_stream_converters
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/Support/StreamConvertersFuzz.cpp"
  LINKS OvrinSupport)
