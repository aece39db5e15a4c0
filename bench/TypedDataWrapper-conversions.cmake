# Typed data model: result conversion through the single-value converter, 1M cells per case: varchar (ASCII and
# non-ASCII) to C CHAR (UTF-8) and C WCHAR (UTF-16LE), numeric text to SQL_C_SLONG, SQL_C_DOUBLE and SQL_C_NUMERIC,
# DECIMAL(38,10) to SQL_C_SLONG, SQL_C_DOUBLE, SQL_C_NUMERIC and C CHAR, INTEGER to SQL_C_SLONG and C CHAR, DOUBLE to C
# CHAR and C WCHAR (UTF-16LE), the numeric cells also as direct functor calls (Direct...),
# TIMESTAMP(6) to SQL_C_TYPE_TIMESTAMP, C CHAR and C WCHAR, TIME to SQL_C_TYPE_TIMESTAMP on 1 and 4 threads, and
# INTERVAL DAY TO SECOND to C CHAR and SQL_C_INTERVAL_HOUR_TO_SECOND. One benchmark iteration converts one cell, so the time column is nanoseconds per cell.
# Run: build/bench/bench/bench_tdw_conversions (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_tdw_conversions "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/ConversionBench.cpp")
target_link_libraries(bench_tdw_conversions PRIVATE OvrinTypedDataWrapper benchmark::benchmark
                      benchmark::benchmark_main)
