# Build helpers: compiler launcher, linker, sanitizers, layer libraries, test suites and fuzz targets.
include_guard(GLOBAL)

find_program(OVRIN_CCACHE ccache)
if(OVRIN_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${OVRIN_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${OVRIN_CCACHE}")
endif()

# lld links fast and lays out RELRO correctly; the distribution's mold 1.10 can leave a TLS block at an unaligned
# RELRO start, after which the loader refuses the program ("cannot apply additional memory protection").
find_program(OVRIN_LLD ld.lld)
if(OVRIN_LLD)
  add_link_options("-fuse-ld=lld")
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(OVRIN_SANITIZE)
  add_compile_options("-fsanitize=${OVRIN_SANITIZE}" -fno-omit-frame-pointer)
  add_link_options("-fsanitize=${OVRIN_SANITIZE}")
  if(OVRIN_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

if(OVRIN_STEP_HOOK)
  add_compile_definitions(OVRIN_ENABLE_STEP_HOOK=1)
endif()

# The layers linked into the driver library, in link order (added by ovrin_add_layer with DRIVER).
set(OVRIN_DRIVER_LAYERS "" CACHE INTERNAL "")

# ovrin_add_layer(<target> DIR <folder> [DRIVER] [LINKS <libs>...] [PRIVATE_LINKS <libs>...] [NO_UNITY])
# One static library per layer folder; every .cpp/.c below the folder belongs to it.
function(ovrin_add_layer target)
  cmake_parse_arguments(L "DRIVER;NO_UNITY" "DIR" "LINKS;PRIVATE_LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${L_DIR}/*.cpp" "${L_DIR}/*.c")
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
  if(OVRIN_UNITY AND NOT L_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 24)
  endif()
  if(L_DRIVER)
    set(OVRIN_DRIVER_LAYERS ${OVRIN_DRIVER_LAYERS} ${target} CACHE INTERNAL "")
  endif()
endfunction()

# ovrin_add_test_suite(<target> DIR <folder> LINKS <libs>... [LABELS <labels>...] [NO_MAIN] [CLOUD])
# One GoogleTest executable per test folder; tests are discovered when CTest runs. CLOUD runs the suite's discovery
# and every test through tests/cloud/run-offline (no network but loopback) and adds the label "cloud".
function(ovrin_add_test_suite target)
  if(NOT OVRIN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "NO_MAIN;CLOUD" "DIR;TIMEOUT" "LINKS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${T_LINKS} GTest::gtest GTest::gmock)
  if(NOT T_NO_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${target} PRIVATE
    OVRIN_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}/tests" OVRIN_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(T_CLOUD)
    list(APPEND T_LABELS cloud)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/cloud/run-offline")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Discovered tests take one label value (discovery flattens lists), so several labels are joined with "-";
  # ctest -L matches labels as regular expressions, so "-L unit" and "-L tsan" both select "unit-tsan".
  string(JOIN "-" labels ${T_LABELS})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT})
  if("tsan" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY OVRIN_TSAN_SUITES ${target})
  endif()
endfunction()

# ovrin_add_fuzz_target(<name> SOURCE <file> LINKS <libs>... [SECONDS <n>])
# With OVRIN_FUZZ (clang): a libFuzzer binary and a test that fuzzes for a bounded time.
# Without it: the same entry point linked to a replay driver that runs every checked-in corpus file.
function(ovrin_add_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE;SECONDS" "LINKS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 60)
  endif()
  set(corpus "${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name}")
  file(MAKE_DIRECTORY "${corpus}")
  if(OVRIN_FUZZ)
    add_executable(fuzz_${name} ${F_SOURCE})
    target_link_libraries(fuzz_${name} PRIVATE ${F_LINKS})
    target_include_directories(fuzz_${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set(work "${PROJECT_BINARY_DIR}/fuzz-work/${name}")
    file(MAKE_DIRECTORY "${work}")
    add_test(NAME fuzz.${name}
      COMMAND fuzz_${name} -max_total_time=${F_SECONDS} -timeout=10 -rss_limit_mb=2048
              -artifact_prefix=${work}/ ${work} ${corpus})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${F_SECONDS}0)
  else()
    add_executable(replay_${name} ${F_SOURCE} "${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp")
    target_link_libraries(replay_${name} PRIVATE ${F_LINKS})
    target_include_directories(replay_${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    add_test(NAME replay.${name} COMMAND replay_${name} "${corpus}")
    set_tests_properties(replay.${name} PROPERTIES LABELS "unit;replay" TIMEOUT 300)
  endif()
endfunction()
