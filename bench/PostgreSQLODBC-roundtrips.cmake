# Round trips per statement: the client's sends to the test service (counted by strace) for each main shape of
# statement, for the drivers given in one run, in every fetch mode, through the data-file client straight against the
# driver, through unixODBC and through iODBC, and through pyodbc; then the wall time of 5,000 INSERTs of a text of their
# own each through pyodbc. Run: taskset -c 0,1 build/bench/bench/round_trips_bench.py --driver before=LIB
# --driver after=LIB (after scripts/build.sh release, for the driver, the front and the data-file clients, and
# scripts/build.sh bench).
configure_file("${CMAKE_CURRENT_LIST_DIR}/PostgreSQLODBC/run_round_trips_bench.py"
  "${CMAKE_CURRENT_BINARY_DIR}/round_trips_bench.py" @ONLY)
