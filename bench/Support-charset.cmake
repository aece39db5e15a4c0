# Support runtime: the tools library's charset routines against ICU's converters on the same text, UTF-8 to
# UTF-16LE, UTF-16LE to UTF-8 and latin1 to UTF-16LE over 1 KiB and 1 MiB, with the ICU/routine time ratios printed
# at the end. Run: build/bench/bench/bench_support_charset (after scripts/build.sh bench).
find_package(benchmark REQUIRED)
add_executable(bench_support_charset "${CMAKE_CURRENT_LIST_DIR}/Support/CharsetConversionBench.cpp")
target_link_libraries(bench_support_charset PRIVATE OvrinSupport benchmark::benchmark)
