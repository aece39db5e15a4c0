# The warehouse clients: constructing and destroying a management client and a serverless client (their rule sets and
# the partitions parsed once per process and shared), 1,000 each, the endpoint provider alone, and
# 200 GetClusterCredentials round trips
# against the warehouse fake on 127.0.0.1 (plain HTTP, signature checked); the time columns are microseconds per call.
# Run: build/bench/bench/bench_kiv_warehouse (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_kiv_warehouse "${CMAKE_CURRENT_LIST_DIR}/kiv/WarehouseClientsBench.cpp")
target_link_libraries(bench_kiv_warehouse PRIVATE OvrinKivZelvane OvrinKivZelvaneServerless benchmark::benchmark
  benchmark::benchmark_main)
target_include_directories(bench_kiv_warehouse PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
ovrin_test_path(bench_kiv_warehouse OVRIN_TEST_SOURCE_DIR "${PROJECT_SOURCE_DIR}/tests")
ovrin_test_path(bench_kiv_warehouse OVRIN_CLOUD_TESTCA_DIR "${PROJECT_BINARY_DIR}/cloud-testca")
