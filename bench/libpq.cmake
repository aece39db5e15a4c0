# Protocol client library: a 1M-row by 6-column SELECT read with the library and written unaligned to /dev/null,
# against psql -At on the same query. Run: build/bench/bench/libpq_select_bench.sh (after scripts/build.sh bench).
add_executable(bench_libpq_select "${CMAKE_CURRENT_LIST_DIR}/libpq/SelectToDevNull.cpp")
target_link_libraries(bench_libpq_select PRIVATE OvrinLibpq)
configure_file("${CMAKE_CURRENT_LIST_DIR}/libpq/run_select_bench.sh"
  "${CMAKE_CURRENT_BINARY_DIR}/libpq_select_bench.sh" @ONLY)

# Protocol client library: the start-up against a loopback backend that reports 20,000, 40,000 and 100,000 server
# parameters of distinct names before it is ready, milliseconds per connect. Run:
# build/bench/bench/bench_libpq_startup (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_libpq_startup "${CMAKE_CURRENT_LIST_DIR}/libpq/StartupParameterFlood.cpp")
target_link_libraries(bench_libpq_startup PRIVATE OvrinLibpq benchmark::benchmark Threads::Threads)
target_include_directories(bench_libpq_startup PRIVATE "${PROJECT_SOURCE_DIR}/src")
