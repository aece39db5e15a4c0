# Fuzz targets of the identity layer: the local redirect listener's request parser over any bytes a browser (or any
# local program) may send, the sign-in pages the plug-ins read (form scraping and the assertion search), and the
# identity providers' answers as the plug-ins read them.
ovrin_add_fuzz_target(kelm_redirect_parser
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DriverKelmSupport/RedirectParserFuzz.cpp"
  LINKS OvrinDriverKelmSupport)
ovrin_add_fuzz_target(kelm_saml_pages
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DriverKelmSupport/SamlPagesFuzz.cpp"
  LINKS OvrinDriverKelmSupport)
ovrin_add_fuzz_target(kelm_idp_answers
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DriverKelmSupport/IdpAnswersFuzz.cpp"
  LINKS OvrinDriverKelmSupport)
# The profile loader over any bytes as a shared config or credentials file, and its writer over what it read.
ovrin_add_fuzz_target(kelm_profile_file
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DriverKelmSupport/ProfileFileFuzz.cpp"
  LINKS OvrinDriverKelmSupport)
