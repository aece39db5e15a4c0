# The cloud SDK's request pipeline: 10,000 calls each of endpoint resolution, request building, signing with the real
# signer, and whole calls of the XML test client (build, sign, send through the scripted HTTP client, classify and
# parse); the time columns are microseconds per call. Run: build/bench/bench/bench_kiv_pipeline (after
# scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_kiv_pipeline "${CMAKE_CURRENT_LIST_DIR}/kiv/PipelineBench.cpp")
target_link_libraries(bench_kiv_pipeline PRIVATE OvrinKivSdkCore benchmark::benchmark benchmark::benchmark_main)
target_include_directories(bench_kiv_pipeline PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
