# The cloud-identity login against a metadata service that never answers, without and with a region in the
# environment (bench/kiv/KelmConnectBench.cpp): milliseconds per login and the metadata requests made. Run it offline:
# tests/cloud/run-offline build/bench/bench/bench_kelm_connect (after scripts/build.sh bench).
add_executable(bench_kelm_connect "${CMAKE_CURRENT_LIST_DIR}/kiv/KelmConnectBench.cpp")
target_link_libraries(bench_kelm_connect PRIVATE OvrinPostgreSQLODBC)
target_include_directories(bench_kelm_connect PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
ovrin_test_path(bench_kelm_connect OVRIN_TEST_SOURCE_DIR "${PROJECT_SOURCE_DIR}/tests")
ovrin_test_path(bench_kelm_connect OVRIN_CLOUD_TESTCA_DIR "${PROJECT_BINARY_DIR}/cloud-testca")
# The identity matrix's static-keys row through pyodbc (the first connect of a process against the later, cached ones;
# the first connect of fresh processes against a metadata address that never answers, with and without a region in
# the environment, beside a password login) and ten isql runs of its browser SAML row, in a namespace of its own:
# bench/kiv/identity_connect_bench.py build/release [connects], as root (a script, nothing to build here).
