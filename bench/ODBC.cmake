# ODBC layer over the in-memory test driver (bench/ODBC/MemoryDriverConnection.h starts one connection on it):
#   bench_odbc_multipart        a 1 KiB and a 1 MiB character value delivered through the multipart converter into
#                               a 4 KiB application buffer, piece by piece, as SQLGetData hands it out: UTF-16LE into
#                               UTF-16LE (a copy) and UTF-8 into UTF-16LE and UTF-32LE (re-encoded); bytes_per_second
#                               counts the value's bytes
#   bench_odbc_query_executor   executions of a parameter array of 1,000 sets x 4 character parameters through the
#                               query executor into the test driver's discarding executor, 100 times; time_per_value
#                               is the time per parameter value
#   bench_odbc_statement_fetch  1,000,000 rows x 6 character columns through the statement object (no driver
#                               manager): bound columns at rowset 1 and 1,000 (bulk), SQLGetData per cell; 1e9 /
#                               items_per_second is the time per cell
#   bench_odbc_driver_manager_fetch  the same rows through unixODBC (a C program): bound columns at rowset 1,000 and
#                               SQLGetData per cell; bench/ODBC/driver_manager_fetch.py runs it and pyodbc's fetchall
#                               with a private driver registration
# Run: build/bench/bench/<name> (after scripts/build.sh bench); python3 bench/ODBC/driver_manager_fetch.py build/bench.
find_package(benchmark REQUIRED)
function(ovrin_add_odbc_bench name source)
  add_executable(${name} "${CMAKE_CURRENT_LIST_DIR}/ODBC/${source}")
  target_link_libraries(${name}
    PRIVATE OvrinODBC OvrinMemoryDriver OvrinMemoryDriverFactory benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_compile_definitions(${name}
    PRIVATE OVRIN_MEMORY_DRIVER_MESSAGES_DIR="${PROJECT_BINARY_DIR}/tests/MemoryDriver")
  add_dependencies(${name} OvrinMemoryDriverMessages)
endfunction()
ovrin_add_odbc_bench(bench_odbc_multipart MultipartConverterBench.cpp)
ovrin_add_odbc_bench(bench_odbc_query_executor QueryExecutorBench.cpp)
ovrin_add_odbc_bench(bench_odbc_statement_fetch StatementFetchBench.cpp)
find_package(ODBC REQUIRED)
add_executable(bench_odbc_driver_manager_fetch "${CMAKE_CURRENT_LIST_DIR}/ODBC/DriverManagerFetch.c")
target_link_libraries(bench_odbc_driver_manager_fetch PRIVATE ODBC::ODBC)
# The driver library the program loads through unixODBC.
if(TARGET OvrinMemoryDriverLibrary)
  add_dependencies(bench_odbc_driver_manager_fetch OvrinMemoryDriverLibrary)
endif()
