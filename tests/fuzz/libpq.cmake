# Fuzz targets of the protocol client library.

# Random backend byte streams through the message parser.
ovrin_add_fuzz_target(libpq_messages
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/libpq/MessageParserFuzz.cpp"
  LINKS OvrinLibpq
  SECONDS 60)

# The login: SCRAM server messages past the nonce check, and every authentication request's payload.
ovrin_add_fuzz_target(libpq_auth
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/libpq/AuthFuzz.cpp"
  LINKS OvrinLibpq
  SECONDS 60)

# Connection texts, URIs, service files and password files, with their round trips.
ovrin_add_fuzz_target(libpq_conninfo
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/libpq/ConninfoFuzz.cpp"
  LINKS OvrinLibpq
  SECONDS 60)
