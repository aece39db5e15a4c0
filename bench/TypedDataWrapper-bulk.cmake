# Typed data model: the bulk conversion loop over a trivial functor (1k and 64k rows, both segment layouts, column- and
# row-wise targets, 0/10/90 % NULLs) and the bulk character cells (varchar of 20 and 200 bytes, ASCII and multibyte,
# into C CHAR and into C WCHAR by the UTF-16LE and UTF-32LE pairs and a general pair; int4 texts into C WCHAR), each
# against the single-value converter cell by cell, whole and cut to 5 bytes. Counters ns/row and allocs/row (operator
# new counted as the tests' AllocationCounter counts it). BM_Typed: 1M rows of WVARCHAR text (UTF-8, read in place, and
# UTF-16LE, narrowed on the stack) into SLONG, DOUBLE, NUMERIC, TYPE_TIMESTAMP, GUID and INTERVAL_DAY_TO_SECOND, and
# the BIT row's one-byte segment into C BIT and C CHAR, in bulk against the single-value converter row by row.
# BM_Interval: 1M native DAY TO SECOND values into C CHAR, C WCHAR (UTF-16LE) and C INTERVAL_HOUR_TO_SECOND, and YEAR
# TO MONTH values into C CHAR, in bulk against the single-value converter row by row.
# Run: build/bench/bench/bench_tdw_bulk (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_tdw_bulk "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/BulkConversionBench.cpp"
               "${PROJECT_SOURCE_DIR}/tests/TypedDataWrapper/AllocationCounter.cpp")
target_link_libraries(bench_tdw_bulk PRIVATE OvrinTypedDataWrapper benchmark::benchmark benchmark::benchmark_main)

# The driver's text-parsed cells of the integer and exact-numeric rows (int2, int4 and int8 texts into SSHORT, SLONG
# and SBIGINT; numeric(18,4) and numeric(38,10) texts into NUMERIC, DOUBLE and SBIGINT; money into DOUBLE) on 1M-row
# segments, each against the single-value path over the text-backed holder and the default cell over native values.
# Run: build/bench/bench/bench_tdw_bulk_text; OVRIN_BENCH_ITERATIONS=1 under callgrind for instructions per row.
add_executable(bench_tdw_bulk_text "${CMAKE_CURRENT_LIST_DIR}/TypedDataWrapper/TextParsedBulkBench.cpp"
               "${PROJECT_SOURCE_DIR}/tests/TypedDataWrapper/AllocationCounter.cpp")
target_link_libraries(bench_tdw_bulk_text PRIVATE OvrinPostgreSQLODBC benchmark::benchmark benchmark::benchmark_main)
