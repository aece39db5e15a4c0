# Typed data model: result conversion of text cells through the single-value converter, 1M cells per case: varchar
# (ASCII and non-ASCII) to C CHAR (UTF-8) and C WCHAR (UTF-16LE), numeric text to SQL_C_SLONG, SQL_C_DOUBLE and
# SQL_C_NUMERIC. One benchmark iteration converts one cell, so the time column is nanoseconds per cell.
# Run: build/bench/bench/bench_tdw_conversions (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_tdw_conversions "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/ConversionBench.cpp")
target_link_libraries(bench_tdw_conversions PRIVATE OvrinTypedDataWrapper benchmark::benchmark
                      benchmark::benchmark_main)
