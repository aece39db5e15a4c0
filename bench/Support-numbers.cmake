# Support runtime: integer and floating-point text conversion against the C and C++ standard libraries on the same
# inputs, with the speed ratios against std::from_chars/std::to_chars at the end. Run:
# build/bench/bench/bench_support_numbers (after scripts/build.sh bench); for steadier ratios on a busy machine add
# --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true (the fastest repetition counts).
find_package(benchmark REQUIRED)
add_executable(bench_support_numbers "${CMAKE_CURRENT_LIST_DIR}/Support/NumberConversionBench.cpp")
target_link_libraries(bench_support_numbers PRIVATE OvrinSupport benchmark::benchmark)
