# Data-store interface and diagnostics: DiagManager::Clear on an empty manager, posting and reading back 1,000
# string-truncation warnings, and a cached and a first message lookup over the generated message files; the time
# columns (and the per_warning counter) are nanoseconds per operation. Run: build/bench/bench/bench_dsi_diagnostics
# (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_dsi_diagnostics "${CMAKE_CURRENT_LIST_DIR}/DSI/DiagnosticsBench.cpp")
target_link_libraries(bench_dsi_diagnostics PRIVATE OvrinODBC benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_dsi_diagnostics PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_compile_definitions(bench_dsi_diagnostics
  PRIVATE OVRIN_MESSAGE_FILES_DIR="${PROJECT_SOURCE_DIR}/src/DSI/Messages")
