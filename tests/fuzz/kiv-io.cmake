# Fuzz targets of the runtime's I/O library: the PEM parser. Like every cloud test, its runs go through
# tests/cloud/run-offline and carry the label "cloud".
ovrin_add_fuzz_target(kiv_pem
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/PemFuzz.cpp"
  LINKS OvrinKivCIo
  SECONDS 30
  CLOUD)
