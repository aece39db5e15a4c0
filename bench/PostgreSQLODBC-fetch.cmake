# Warehouse driver: Move and RetrieveData of every cell, its text then copied into a character buffer as the
# character converter does, over 1,000,000 rows x 6 columns (integer, bigint, numeric(18,4), varchar(32), timestamp,
# double) that a scripted backend on a loopback port sends, in the whole-result, single-row and copied-rows kinds.
# Run: build/bench/bench/bench_vud_fetch (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_vud_fetch "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/FetchBench.cpp"
  "${PROJECT_SOURCE_DIR}/tests/PostgreSQLODBC/support/FakeBackend.cpp"
  "${PROJECT_SOURCE_DIR}/tests/libpq/support/TestConnections.cpp"
  "${PROJECT_SOURCE_DIR}/tests/libpq/support/WireBuilder.cpp")
target_include_directories(bench_vud_fetch PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(bench_vud_fetch PRIVATE OvrinPostgreSQLODBC benchmark::benchmark Threads::Threads)
