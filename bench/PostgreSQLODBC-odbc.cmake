# The driver end to end through unixODBC: 1M rows x 6 columns in the test service's PostgreSQL read into bound
# columns and by SQLGetData, as text and in natural C types, against psql -At and COPY ... TO STDOUT; 10M rows streamed
# with a server cursor and in single-row mode. Run: taskset -c 2-7 build/bench/bench/odbc_read_bench.py (after
# scripts/build.sh release for the driver and the front, and scripts/build.sh bench); --bulk: only the binding sets
# (text, natural types, the numeric as NUMERIC and as DOUBLE, the varchar as WCHAR) in rowsets of 1, 100 and 1000,
# column- and row-wise, and by SQLGetData, on one core and on two.
add_executable(bench_odbc_read "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/OdbcReadBench.c")
set_target_properties(bench_odbc_read PROPERTIES C_STANDARD 11 C_EXTENSIONS ON)
target_compile_options(bench_odbc_read PRIVATE -Wall -Wextra -Werror)
target_include_directories(bench_odbc_read PRIVATE ${ODBC_INCLUDE_DIRS})
target_link_libraries(bench_odbc_read PRIVATE ODBC::ODBC)
configure_file("${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/run_odbc_bench.py"
  "${CMAKE_CURRENT_BINARY_DIR}/odbc_read_bench.py" @ONLY)
