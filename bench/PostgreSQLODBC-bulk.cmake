# Warehouse driver: bulk fetch of small results, 10 rows x 6 bound columns per result set, through the result set's
# worker pool with six recording processors, set against the same results read cell by cell and against the pool's
# start and join alone. Run: build/bench/bench/bench_vud_bulk (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_vud_bulk "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/BulkBench.cpp"
  "${PROJECT_SOURCE_DIR}/tests/PostgreSQLODBC/support/FakeBackend.cpp"
  "${PROJECT_SOURCE_DIR}/tests/libpq/support/TestConnections.cpp"
  "${PROJECT_SOURCE_DIR}/tests/libpq/support/WireBuilder.cpp")
target_include_directories(bench_vud_bulk PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(bench_vud_bulk PRIVATE OvrinPostgreSQLODBC benchmark::benchmark Threads::Threads)
