# Fuzz target of the number text parsers (integers and doubles).
ovrin_add_fuzz_target(support_number_text
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/Support/NumberTextFuzz.cpp"
  LINKS OvrinSupport)
