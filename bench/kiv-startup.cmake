# Cloud SDK start-up: one InitAPI plus ShutdownAPI cycle with logging off and at Trace (log files in a temporary
# folder); the time columns are per cycle, and the threads counter is the number of threads a started SDK runs beside
# the benchmark's own. Run: build/bench/bench/bench_kiv_startup (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_kiv_startup "${CMAKE_CURRENT_LIST_DIR}/kiv/InitApiBench.cpp")
target_link_libraries(bench_kiv_startup PRIVATE OvrinKivSdkCore benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_kiv_startup PRIVATE "${PROJECT_SOURCE_DIR}/src")
