# The paths a user meets first, end to end through unixODBC, each beside its psql reference: new statements,
# prepared executions, SQLGetData per cell, bound columns, inserts through parameter arrays and row by row, and
# streamed results. Run: taskset -c 0,1 build/bench/bench/everyday_bench.py (after scripts/build.sh release for the
# driver and the front, and scripts/build.sh bench); --driver LABEL=LIB, repeated, compares builds in one run; --count
# prints the instructions and allocation calls per unit under callgrind instead of times.
add_executable(bench_odbc_everyday "${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/OdbcEverydayBench.c")
set_target_properties(bench_odbc_everyday PROPERTIES C_STANDARD 11 C_EXTENSIONS ON)
target_compile_options(bench_odbc_everyday PRIVATE -Wall -Wextra -Werror)
target_include_directories(bench_odbc_everyday PRIVATE ${ODBC_INCLUDE_DIRS})
target_link_libraries(bench_odbc_everyday PRIVATE ODBC::ODBC)
add_dependencies(bench_odbc_everyday bench_odbc_read)
configure_file("${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/run_everyday_bench.py"
  "${CMAKE_CURRENT_BINARY_DIR}/everyday_bench.py" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/callgrind_split.py"
  "${CMAKE_CURRENT_BINARY_DIR}/callgrind_split.py" COPYONLY)
