# Protocol client library: a 1M-row by 6-column SELECT read with the library and written unaligned to /dev/null,
# against psql -At on the same query. Run: build/bench/bench/libpq_select_bench.sh (after scripts/build.sh bench).
add_executable(bench_libpq_select "${CMAKE_CURRENT_LIST_DIR}/libpq/SelectToDevNull.cpp")
target_link_libraries(bench_libpq_select PRIVATE OvrinLibpq)
configure_file("${CMAKE_CURRENT_LIST_DIR}/libpq/run_select_bench.sh"
  "${CMAKE_CURRENT_BINARY_DIR}/libpq_select_bench.sh" @ONLY)
