# ODBC layer over the in-memory test driver: a 1 KiB and a 1 MiB character value delivered through the multipart
# converter into a 4 KiB application buffer, piece by piece, as SQLGetData hands it out: UTF-16LE into UTF-16LE (a
# copy) and UTF-8 into UTF-16LE and UTF-32LE (re-encoded). The bytes_per_second column counts the value's bytes.
# Run: build/bench/bench/bench_odbc_multipart (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_odbc_multipart "${CMAKE_CURRENT_LIST_DIR}/ODBC/MultipartConverterBench.cpp")
target_link_libraries(bench_odbc_multipart
  PRIVATE OvrinODBC OvrinMemoryDriver OvrinMemoryDriverFactory benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_odbc_multipart PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_compile_definitions(bench_odbc_multipart
  PRIVATE OVRIN_MEMORY_DRIVER_MESSAGES_DIR="${PROJECT_BINARY_DIR}/tests/MemoryDriver")
add_dependencies(bench_odbc_multipart OvrinMemoryDriverMessages)

# Executions of a parameter array of 1,000 sets x 4 character parameters through the query executor into the test
# driver's discarding executor, 100 times; time_per_value is the time per parameter value.
# Run: build/bench/bench/bench_odbc_query_executor (after scripts/build.sh bench).
add_executable(bench_odbc_query_executor "${CMAKE_CURRENT_LIST_DIR}/ODBC/QueryExecutorBench.cpp")
target_link_libraries(bench_odbc_query_executor
  PRIVATE OvrinODBC OvrinMemoryDriver OvrinMemoryDriverFactory benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_odbc_query_executor PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_compile_definitions(bench_odbc_query_executor
  PRIVATE OVRIN_MEMORY_DRIVER_MESSAGES_DIR="${PROJECT_BINARY_DIR}/tests/MemoryDriver")
add_dependencies(bench_odbc_query_executor OvrinMemoryDriverMessages)
