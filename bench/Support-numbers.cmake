# Support runtime: integer and floating-point text conversion against the C and C++ standard libraries on the same
# inputs. Run: build/bench/bench/bench_support_numbers (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_support_numbers "${CMAKE_CURRENT_LIST_DIR}/Support/NumberConversionBench.cpp")
target_link_libraries(bench_support_numbers PRIVATE OvrinSupport benchmark::benchmark benchmark::benchmark_main)
