# Typed data model: parameter conversion through the C-to-SQL frame, 1M values per case: C WCHAR (UTF-16LE) to
# VARCHAR (UTF-8) and to WVARCHAR (UTF-16LE), C CHAR to INTEGER and to NUMERIC(18,4), C TYPE_TIMESTAMP to
# TYPE_TIMESTAMP(6) and to VARCHAR, C SLONG to INTEGER, C SBIGINT to VARCHAR, C DOUBLE to VARCHAR and to NUMERIC(18,4),
# C NUMERIC to NUMERIC(38,10), C INTERVAL DAY TO SECOND to VARCHAR and to INTERVAL DAY TO SECOND. One benchmark
# iteration converts one value, so the time column is nanoseconds per value. Run: build/bench/bench/bench_tdw_parameters
# (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_tdw_parameters "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/ParameterConversionBench.cpp")
target_link_libraries(bench_tdw_parameters PRIVATE OvrinTypedDataWrapper benchmark::benchmark
                      benchmark::benchmark_main)
