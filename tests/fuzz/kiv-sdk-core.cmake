# Fuzz targets of the cloud SDK core: the timestamp parsers, the JSON reader, the XML document and the lenient Base64
# decoder. Like every cloud test, their runs go through tests/cloud/run-offline and carry the label "cloud".

ovrin_add_fuzz_target(kiv_datetime
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/DateTimeFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)

ovrin_add_fuzz_target(kiv_base64_lenient
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/Base64LenientFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)

ovrin_add_fuzz_target(kiv_json
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/JsonFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)

ovrin_add_fuzz_target(kiv_xml
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/XmlFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)

# The answers of every credentials source: container, instance metadata, single-sign-on portal and token endpoint, the
# token service's web-identity exchange and a credential process.
ovrin_add_fuzz_target(kiv_credential_answers
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/CredentialAnswersFuzz.cpp"
  LINKS OvrinKivSdkCore
  SECONDS 30
  CLOUD)
