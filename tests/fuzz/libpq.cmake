# Fuzz target of the protocol client library: random backend byte streams through the message parser.
ovrin_add_fuzz_target(libpq_messages
  SOURCE "${PROJECT_SOURCE_DIR}/tests/libpq/fuzz/MessageParserFuzz.cpp"
  LINKS OvrinLibpq
  SECONDS 60)

# Fuzz target of the login: SCRAM server messages past the nonce check, and every authentication request's payload.
ovrin_add_fuzz_target(libpq_auth
  SOURCE "${PROJECT_SOURCE_DIR}/tests/libpq/fuzz/AuthFuzz.cpp"
  LINKS OvrinLibpq
  SECONDS 60)
