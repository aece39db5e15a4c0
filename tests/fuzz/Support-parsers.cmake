# Fuzz targets of the support runtime's parsers of application text: the ODBC escape rewriter and the
# interval-literal parser.
ovrin_add_fuzz_target(support_escaper
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/Support/EscaperFuzz.cpp"
  LINKS OvrinSupport)
ovrin_add_fuzz_target(support_interval_parser
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/Support/IntervalParserFuzz.cpp"
  LINKS OvrinSupport)
