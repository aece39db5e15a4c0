# Fuzz targets of the support runtime.

# Text of any of the 141 encodings into the wide string and back out (the first byte selects the encoding), and the
# same bytes matched as an encoding name.
ovrin_add_fuzz_target(support_wstring_conversion
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/Support/WStringConversionFuzz.cpp"
  LINKS OvrinSupport)
