# Fuzz targets of the driver-support library.

# Any bytes as the plain text of a product file (enciphered by the target with the build's key, or, when the first
# byte is odd, taken as the file's bytes as they stand), read back by the product file reader.
ovrin_add_fuzz_target(drvsup_product_file
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DriverSupport/ProductFileFuzz.cpp"
  LINKS OvrinDriverSupport OpenSSL::Crypto
  SECONDS 30)

# Any bytes as Base64 text of a connection key and as a product's minimum TLS version.
ovrin_add_fuzz_target(drvsup_setting_texts
  SOURCE "${PROJECT_SOURCE_DIR}/tests/fuzz/DriverSupport/SettingTextsFuzz.cpp"
  LINKS OvrinDriverSupport
  SECONDS 30)
