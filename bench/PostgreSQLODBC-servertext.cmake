# Warehouse driver: the parsers of the service's date, timestamp and money texts, nanoseconds per cell over 4096
# varied texts of each form. Run: build/bench/bench/bench_vud_server_text (after scripts/build.sh bench).
# The parser's source is compiled in: it needs only the typed data model, not the driver's objects.
find_package(benchmark REQUIRED)
add_executable(bench_vud_server_text "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/ServerTextBench.cpp"
  "${PROJECT_SOURCE_DIR}/src/PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.cpp")
target_include_directories(bench_vud_server_text PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(bench_vud_server_text PRIVATE OvrinTypedDataWrapper benchmark::benchmark)
