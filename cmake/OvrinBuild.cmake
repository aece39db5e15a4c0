# Build helpers: compiler launcher, linker, warnings, sanitizers, unity files, layer libraries, test suites, the header
# check and fuzz targets.
include_guard(GLOBAL)

# ccache, set up to hit across checkouts: paths below the source root are passed to the compiler relative to the build
# folder, debug information names the source root ".", and the unity files below include their sources by relative
# paths, so one commit compiles to the same command and text in every clone. The settings travel with the launcher,
# so builds started by hand (ninja, an IDE) share the cache with scripts/build.sh. Depend mode looks a compile up by
# the dependency file the compiler writes anyway (-MD) and never runs the preprocessor on its own: a miss costs the
# compile alone, where a separate preprocessor run added about a seventh to each header-check compile.
find_program(OVRIN_CCACHE ccache)
find_program(OVRIN_ENV env)
if(OVRIN_CCACHE AND OVRIN_ENV)
  set(OVRIN_CCACHE_LAUNCHER "${OVRIN_ENV}" "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" "CCACHE_DEPEND=1"
    "CCACHE_PCH_EXTSUM=1" "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" "${OVRIN_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${OVRIN_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${OVRIN_CCACHE_LAUNCHER})
endif()
add_compile_options("-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.")

# lld links fast and lays out RELRO correctly; the distribution's mold 1.10 can leave a TLS block at an unaligned
# RELRO start, after which the loader refuses the program ("cannot apply additional memory protection").
find_program(OVRIN_LLD ld.lld)
# The linked programs keep their debug sections compressed: a third of their size, read by gdb and the symbolizers.
if(OVRIN_LLD)
  add_link_options("-fuse-ld=lld" "-Wl,--compress-debug-sections=zlib")
endif()

# Every flavour builds without warnings, and keeps it so.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Werror)

if(OVRIN_SANITIZE)
  add_compile_options("-fsanitize=${OVRIN_SANITIZE}" -fno-omit-frame-pointer)
  add_link_options("-fsanitize=${OVRIN_SANITIZE}")
  if(OVRIN_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
    # clang checks every load of an enum against the range of its enumerators, which gcc does not; tests hand
    # out-of-range values to the range checks of several interfaces whose enums have no fixed underlying type yet.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      add_compile_options(-fno-sanitize=enum)
    endif()
  endif()
  # libstdc++'s vectors tell AddressSanitizer which part of their room is in use, so an access past a vector's size that
  # stays inside its capacity is reported too, not only one past the allocation. Every translation unit of the build
  # carries it, the test programs' and GoogleTest's too (OvrinDependencies.cmake): code compiled without it would
  # write into room the others mark unused.
  if(OVRIN_SANITIZE MATCHES "address")
    add_compile_definitions(_GLIBCXX_SANITIZE_VECTOR=1)
  endif()
  # GCC's flow analysis misreads the sanitizers' instrumentation and reports reads of uninitialised members inside the
  # standard library (std::function within <regex>); the release build keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# gcc 12's restrict analysis at -O3 reports overlapping copies inside std::string assignments from literals, which
# cannot overlap; only the benchmark build (Release) compiles at -O3, and only it drops the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release>:-Wno-restrict>)
endif()

# Shared libraries and modules link with every symbol resolved, except under clang's sanitizers: clang links the
# sanitizer runtime into programs only, and a library finds it in the program that loads it.
set(OVRIN_NO_UNDEFINED "-Wl,--no-undefined")
if(OVRIN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(OVRIN_NO_UNDEFINED "")
endif()

if(OVRIN_STEP_HOOK)
  add_compile_definitions(OVRIN_ENABLE_STEP_HOOK=1)
endif()

# The layers linked into the driver library, in link order (added by ovrin_add_layer with DRIVER).
set(OVRIN_DRIVER_LAYERS "" CACHE INTERNAL "")

# Builds every header of the tree on its own (scripts/test.sh builds it after the release build). Unity builds hide a
# header that leans on what an earlier file of its batch included; this check does not.
if(NOT TARGET ovrin_header_check)
  add_custom_target(ovrin_header_check)
endif()

# ovrin_unity_sources(<target> <batch size> <sources>...)
# Adds the sources to the target as unity files of at most <batch size> sources each (C and C++ apart), or one by one
# when OVRIN_UNITY is off. A unity file includes its sources by paths relative to itself; CMake's own unity files name
# them by absolute path, which gives every clone different text to compile and defeats ccache. The files are written
# at the end of the calling folder's CMakeLists.txt, so that a source marked there afterwards with
# SKIP_UNITY_BUILD_INCLUSION is compiled on its own.
function(ovrin_unity_sources target batch)
  if(NOT OVRIN_UNITY)
    target_sources(${target} PRIVATE ${ARGN})
    return()
  endif()
  get_property(deferred TARGET ${target} PROPERTY OVRIN_UNITY_SOURCES SET)
  set_property(TARGET ${target} APPEND PROPERTY OVRIN_UNITY_SOURCES ${ARGN})
  set_property(TARGET ${target} PROPERTY OVRIN_UNITY_BATCH ${batch})
  if(NOT deferred)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _ovrin_write_unity_files [[${target}]])")
  endif()
  # GCC takes each included source for a header and would warn about types of its anonymous namespace used by classes
  # with a name (such as a TEST_F fixture), a warning it does not give for the main file of a compile.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()

function(_ovrin_write_unity_files target)
  get_target_property(sources ${target} OVRIN_UNITY_SOURCES)
  get_target_property(batch ${target} OVRIN_UNITY_BATCH)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}.unity")
  set(srcs_c "")
  set(srcs_cpp "")
  foreach(src IN LISTS sources)
    get_source_file_property(alone "${src}" SKIP_UNITY_BUILD_INCLUSION)
    if(alone)
      target_sources(${target} PRIVATE "${src}")
    elseif(src MATCHES "\\.c$")
      list(APPEND srcs_c "${src}")
    else()
      list(APPEND srcs_cpp "${src}")
    endif()
  endforeach()
  set(units "")
  foreach(language c cpp)
    list(LENGTH srcs_${language} count)
    set(start 0)
    while(start LESS count)
      list(SUBLIST srcs_${language} ${start} ${batch} part)
      set(content "// Generated by ovrin_unity_sources (cmake/OvrinBuild.cmake): several sources in one compile.\n")
      foreach(src IN LISTS part)
        file(RELATIVE_PATH rel "${dir}" "${src}")
        string(APPEND content "#include \"${rel}\"\n")
      endforeach()
      math(EXPR number "${start} / ${batch}")
      set(unit "${dir}/unity_${number}.${language}")
      file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
      list(APPEND units "${unit}")
      math(EXPR start "${start} + ${batch}")
    endwhile()
  endforeach()
  target_sources(${target} PRIVATE ${units})
endfunction()

# ovrin_add_header_check(<owner> DIR <folder> ROOT <include root> [LINKS <libs>...])
# Object libraries of ovrin_header_check that compile each header below <folder> alone, included twice (a missing
# include guard shows too) by its path below <include root>, with the include folders and definitions of <owner> and
# the usage requirements of <libs>.
# With gcc (OVRIN_HEADER_SETS), most of such a compile is the standard headers it pulls in: cmake/header-sets.py plans,
# once every header is known, a few precompiled sets of standard headers, and a header compiles with the set that saves
# it most among those it includes itself before anything that could change them or use them (see that script); the
# others compile as before. A set that its compile cannot use is an error (-Winvalid-pch with -Werror).
option(OVRIN_HEADER_SETS "Compile the header check with precompiled standard-header sets (gcc)" ON)
set(OVRIN_HEADER_SETS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/header-sets.py")
set(OVRIN_PCH_COMPILE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/pch-compile.py")
set(OVRIN_HEADER_COMPILE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/header-compile.sh")
function(ovrin_add_header_check owner)
  cmake_parse_arguments(H "" "DIR;ROOT" "LINKS" ${ARGN})
  _ovrin_suite_sources(headers "${H_DIR}" "*.h")
  if(NOT headers)
    return()
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${owner}.headers")
  set(units "")
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH rel "${H_ROOT}" "${header}")
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set(unit "${dir}/${id}.cpp")
    file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${rel}\"\n#include \"${rel}\"\n" @ONLY)
    list(APPEND units "${unit}")
  endforeach()
  if(NOT OVRIN_HEADER_SETS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT OVRIN_PYTHON)
    _ovrin_header_check_target(${owner} "" "${H_ROOT}" "${H_LINKS}" ${units})
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY OVRIN_HEADER_OWNERS ${owner})
  set_property(GLOBAL PROPERTY OVRIN_HEADER_ROOT_${owner} "${H_ROOT}")
  set_property(GLOBAL PROPERTY OVRIN_HEADER_LINKS_${owner} "${H_LINKS}")
  set_property(GLOBAL PROPERTY OVRIN_HEADER_FILES_${owner} "${headers}")
  set_property(GLOBAL PROPERTY OVRIN_HEADER_UNITS_${owner} "${units}")
  get_property(deferred GLOBAL PROPERTY OVRIN_HEADER_PLAN_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY OVRIN_HEADER_PLAN_DEFERRED ON)
    cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _ovrin_plan_header_check)
  endif()
endfunction()

# _ovrin_header_check_target(<owner> <set or ""> <root> <links> <units>...)
# The object library <owner>.headers[.<set>] of ovrin_header_check, with the precompiled set ovrin_header_set_<set>.
function(_ovrin_header_check_target owner set root links)
  set(target ${owner}.headers)
  if(set)
    set(target ${owner}.headers.${set})
  endif()
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${ARGN})
  target_link_libraries(${target} PRIVATE ${links})
  target_include_directories(${target} PRIVATE "${root}" $<TARGET_PROPERTY:${owner},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${owner},COMPILE_DEFINITIONS>)
  target_compile_options(${target} PRIVATE -O0 -g0)
  # The front end only (cmake/header-compile.sh): about a seventh of each compile's time was code generation and the
  # assembler over a file with nothing to emit.
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${OVRIN_HEADER_COMPILE_SCRIPT};${OVRIN_CCACHE_LAUNCHER}")
  if(set)
    target_precompile_headers(${target} REUSE_FROM ovrin_header_set_${set})
    add_dependencies(${target} ovrin_header_plan)
  endif()
  add_dependencies(ovrin_header_check ${target})
endfunction()

# Plans the standard-header sets over every header of the check (cmake/header-sets.py writes the plan into the build
# folder; the compiler's header lists are kept there for the next configure) and makes the check's targets.
function(_ovrin_plan_header_check)
  get_property(owners GLOBAL PROPERTY OVRIN_HEADER_OWNERS)
  set(folder "${PROJECT_BINARY_DIR}/header-sets")
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(input "")
  foreach(arg IN ITEMS "${CMAKE_CXX_COMPILER}" ${flags} -O0 -g0 "-std=c++${CMAKE_CXX_STANDARD}")
    string(APPEND input "compiler ${arg}\n")
  endforeach()
  # The folders that quoted and angled includes of the tree are searched in: each owner's own and those its libraries
  # give, below the source root (others hold no header of the tree).
  set(roots "")
  foreach(owner IN LISTS owners)
    get_property(root GLOBAL PROPERTY OVRIN_HEADER_ROOT_${owner})
    get_property(links GLOBAL PROPERTY OVRIN_HEADER_LINKS_${owner})
    set(found "${root}")
    foreach(target IN ITEMS ${owner} ${links})
      if(TARGET ${target})
        get_target_property(own ${target} INCLUDE_DIRECTORIES)
        get_target_property(given ${target} INTERFACE_INCLUDE_DIRECTORIES)
        list(APPEND found ${own} ${given})
      endif()
    endforeach()
    foreach(path IN LISTS found)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside)
      if(inside AND NOT path MATCHES "[$<>]" AND NOT path IN_LIST roots)
        list(APPEND roots "${path}")
      endif()
    endforeach()
  endforeach()
  foreach(root IN LISTS roots)
    string(APPEND input "root ${root}\n")
  endforeach()
  foreach(owner IN LISTS owners)
    get_property(headers GLOBAL PROPERTY OVRIN_HEADER_FILES_${owner})
    foreach(header IN LISTS headers)
      string(APPEND input "header ${owner} ${header}\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT "${folder}/input.txt" CONTENT "${input}" @ONLY)
  execute_process(COMMAND "${OVRIN_PYTHON}" "${OVRIN_HEADER_SETS_SCRIPT}" plan "${folder}/input.txt"
                          "${folder}/plan.txt" "${folder}/compiler-headers.json"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake/header-sets.py failed to plan the header check")
  endif()
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${OVRIN_HEADER_SETS_SCRIPT}")
  # A header edited since (without a new configure) may no longer include what its set holds: the build checks the plan
  # again whenever a file the scan read changes, before any header of the check compiles.
  add_custom_command(OUTPUT "${folder}/verified"
    COMMAND "${OVRIN_PYTHON}" "${OVRIN_HEADER_SETS_SCRIPT}" verify "${folder}/input.txt" "${folder}/plan.txt"
            "${folder}/verified"
    DEPENDS "${OVRIN_HEADER_SETS_SCRIPT}" "${folder}/input.txt" "${folder}/plan.txt"
    DEPFILE "${folder}/verified.d"
    COMMENT "Checking the header check's plan against the headers")
  add_custom_target(ovrin_header_plan DEPENDS "${folder}/verified")
  file(STRINGS "${folder}/plan.txt" plan)
  foreach(line IN LISTS plan)
    string(REPLACE " " ";" fields "${line}")
    list(POP_FRONT fields kind name)
    if(kind STREQUAL "set")
      file(CONFIGURE OUTPUT "${folder}/${name}.cpp" CONTENT "// The header check's precompiled set ${name}.\n" @ONLY)
      add_library(ovrin_header_set_${name} OBJECT EXCLUDE_FROM_ALL "${folder}/${name}.cpp")
      target_compile_options(ovrin_header_set_${name} PRIVATE -O0 -g0)
      # ccache would hash the whole set (20-80 MB) into each of its hundreds of compiles, 0.3 s each on a cache hit:
      # the set compiles (through ccache: it names no checkout path) by cmake/pch-compile.py, whose checksum file
      # ccache hashes instead (CCACHE_PCH_EXTSUM).
      if(OVRIN_CCACHE_LAUNCHER)
        set_target_properties(ovrin_header_set_${name} PROPERTIES CXX_COMPILER_LAUNCHER
          "${OVRIN_PYTHON};${OVRIN_PCH_COMPILE_SCRIPT};${PROJECT_SOURCE_DIR};${PROJECT_BINARY_DIR};${OVRIN_CCACHE_LAUNCHER}")
      endif()
      list(TRANSFORM fields REPLACE "(.+)" "<\\1>")
      target_precompile_headers(ovrin_header_set_${name} PRIVATE ${fields})
    elseif(kind STREQUAL "use")
      list(POP_FRONT fields set)
      list(JOIN fields " " header)
      set_property(GLOBAL APPEND PROPERTY OVRIN_HEADER_GROUP_${name}_${set} "${header}")
      set_property(GLOBAL APPEND PROPERTY OVRIN_HEADER_SETS_${name} "${set}")
    endif()
  endforeach()
  foreach(owner IN LISTS owners)
    get_property(root GLOBAL PROPERTY OVRIN_HEADER_ROOT_${owner})
    get_property(links GLOBAL PROPERTY OVRIN_HEADER_LINKS_${owner})
    get_property(headers GLOBAL PROPERTY OVRIN_HEADER_FILES_${owner})
    get_property(units GLOBAL PROPERTY OVRIN_HEADER_UNITS_${owner})
    get_property(sets GLOBAL PROPERTY OVRIN_HEADER_SETS_${owner})
    list(REMOVE_DUPLICATES sets)
    set(planned 0)
    foreach(set IN LISTS sets)
      get_property(members GLOBAL PROPERTY OVRIN_HEADER_GROUP_${owner}_${set})
      set(chosen "")
      foreach(member IN LISTS members)
        list(FIND headers "${member}" index)
        list(GET units ${index} unit)
        list(APPEND chosen "${unit}")
        math(EXPR planned "${planned} + 1")
      endforeach()
      if(set STREQUAL "-")
        set(set "")
      endif()
      _ovrin_header_check_target(${owner} "${set}" "${root}" "${links}" ${chosen})
    endforeach()
    list(LENGTH headers count)
    if(NOT planned EQUAL count)
      message(FATAL_ERROR "The header check's plan compiles ${planned} of the ${count} headers of ${owner}")
    endif()
  endforeach()
endfunction()

# ovrin_add_layer(<target> DIR <folder> [DRIVER] [LINKS <libs>...] [PRIVATE_LINKS <libs>...] [NO_UNITY]
#                 [UNITY_BATCH <n>])
# One static library per layer folder; every .cpp/.c below the folder belongs to it, 24 sources to a unity file unless
# UNITY_BATCH says otherwise (a layer of a few heavy sources splits them for parallel compiles).
function(ovrin_add_layer target)
  cmake_parse_arguments(L "DRIVER;NO_UNITY" "DIR;UNITY_BATCH" "LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT L_UNITY_BATCH)
    set(L_UNITY_BATCH 24)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${L_DIR}/*.cpp" "${L_DIR}/*.c")
  if(L_NO_UNITY)
    add_library(${target} STATIC ${srcs})
  else()
    add_library(${target} STATIC)
    ovrin_unity_sources(${target} ${L_UNITY_BATCH} ${srcs})
  endif()
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
  ovrin_add_header_check(${target} DIR "${L_DIR}" ROOT "${PROJECT_SOURCE_DIR}/src" LINKS ${target} ${L_PRIVATE_LINKS})
  if(L_DRIVER)
    set(OVRIN_DRIVER_LAYERS ${OVRIN_DRIVER_LAYERS} ${target} CACHE INTERNAL "")
  endif()
  # The layer's name (its folder below src/), the label of the fuzz targets that link it.
  get_filename_component(layer "${L_DIR}" NAME)
  set_target_properties(${target} PROPERTIES OVRIN_LAYER "${layer}")
endfunction()

# Compile options of the test programs, after the flavour's own: tests need line tables for their reports, not full
# debug information, and little optimisation (the libraries under test keep the flavour's); this halves their build.
set(OVRIN_TEST_OPTIONS "-O1;-g1" CACHE STRING "Compile options added to the test programs")
# The sanitizer build checks the libraries for undefined behaviour; the test programs' own code is instrumented by
# AddressSanitizer alone (memory errors in tests still show), which compiles it in 40 % less time.
set(OVRIN_TEST_COMPILE_OPTIONS ${OVRIN_TEST_OPTIONS})
if(OVRIN_SANITIZE MATCHES "undefined")
  list(APPEND OVRIN_TEST_COMPILE_OPTIONS -fno-sanitize=undefined)
endif()
# Nothing fuzzes the test programs: they go without the fuzzers' coverage instrumentation.
if(OVRIN_FUZZ)
  list(APPEND OVRIN_TEST_COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()

# Whether the test programs' and fuzz targets' own code is compiled without optimisation (the sanitizer build of
# scripts/test.sh): it compiles in less than half the time. The sources a suite names COMPUTE keep OVRIN_TEST_OPTIONS:
# their tests run long computations in the test code itself (or in templates of the library that it instantiates),
# which take twice as long unoptimised.
option(OVRIN_TEST_UNOPTIMIZED "Compile the test programs (but sources named COMPUTE) and fuzz targets at -O0" OFF)

# The options of the test programs' own code (but COMPUTE sources) and of the test infrastructure they link (the
# in-memory test driver, fakes, harnesses): unoptimised with OVRIN_TEST_UNOPTIMIZED; their tests spend little time in
# it. (The message tool keeps OVRIN_TEST_COMPILE_OPTIONS: its scan of the sources runs eight times longer unoptimised.)
set(OVRIN_TEST_SUPPORT_OPTIONS ${OVRIN_TEST_COMPILE_OPTIONS})
if(OVRIN_TEST_UNOPTIMIZED)
  list(APPEND OVRIN_TEST_SUPPORT_OPTIONS -O0)
endif()

# _ovrin_clang_pch_checksum(<target>)
# With clang and ccache: <target>'s precompiled header is compiled through cmake/pch-compile.py, outside the cache,
# which writes the checksum file that ccache hashes in its place (CCACHE_PCH_EXTSUM above). A clang precompiled header
# names the absolute paths of its inputs: hashed itself, it would make every compile that uses it miss in a second
# checkout of the same commit. GCC's hits as it is.
find_program(OVRIN_PYTHON python3)
# Compiles that use such a header name it as "-include <header>", which ccache passes on relative to the source root and
# the compiler turns into the header beside it; CMake's own form hands the header's path to the compiler front end
# behind -Xclang, where ccache leaves it absolute.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND OVRIN_CCACHE_LAUNCHER AND OVRIN_PYTHON)
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
endif()
function(_ovrin_clang_pch_checksum target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND OVRIN_CCACHE_LAUNCHER AND OVRIN_PYTHON)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${OVRIN_PYTHON};${PROJECT_SOURCE_DIR}/cmake/pch-compile.py;${PROJECT_SOURCE_DIR};${PROJECT_BINARY_DIR}")
  endif()
endfunction()

# ovrin_test_program_settings(<target> [COMPUTE])
# What every test program shares: OVRIN_TEST_COMPILE_OPTIONS (-O0 after them with OVRIN_TEST_UNOPTIMIZED, unless
# COMPUTE), and GoogleTest, GoogleMock and the standard headers most tests use, precompiled once for the whole build
# per optimisation level (by the targets OvrinTestPch and OvrinTestPchO0) and reused. GCC 12 reports out-of-bounds and
# overlapping copies inside std::string's inlined concatenations that cannot happen, more often in the larger unity
# files; those warnings are left out, as the tests run under AddressSanitizer, which sees real ones.
function(ovrin_test_program_settings target)
  cmake_parse_arguments(P "COMPUTE" "" "" ${ARGN})
  ovrin_label_folder_tests()
  set(pch OvrinTestPch)
  set(options ${OVRIN_TEST_COMPILE_OPTIONS})
  if(OVRIN_TEST_UNOPTIMIZED AND NOT P_COMPUTE)
    set(pch OvrinTestPchO0)
    set(options ${OVRIN_TEST_SUPPORT_OPTIONS})
  endif()
  if(NOT TARGET ${pch})
    set(main "${PROJECT_BINARY_DIR}/${pch}.cpp")
    file(CONFIGURE OUTPUT "${main}" CONTENT "int main() { return 0; }\n" @ONLY)
    add_executable(${pch} EXCLUDE_FROM_ALL "${main}")
    target_link_libraries(${pch} PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(${pch} PRIVATE ${options})
    target_precompile_headers(${pch} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <atomic> <chrono> <cstdint> <cstring> <functional> <map> <memory> <mutex> <set> <sstream>
      <string> <thread> <vector>)
    _ovrin_clang_pch_checksum(${pch})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
  target_compile_options(${target} PRIVATE ${options})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict)
  endif()
endfunction()

# ovrin_test_path(<target> <macro> <path>)
# Defines <macro> for the test program <target> as the text of <path> relative to the program's folder: the same in
# every clone, where an absolute path would defeat the cache. OvrinTest::BesideTestProgram (tests/TestPaths.h) makes
# it absolute again; the driver's own relative paths (ERRORMESSAGESPATH) are already taken from the program's folder.
function(ovrin_test_path target macro path)
  target_compile_definitions(${target} PRIVATE "${macro}=\"$<PATH:RELATIVE_PATH,${path},$<TARGET_FILE_DIR:${target}>>\"")
endfunction()

# Which test programs a build makes and registers (OVRIN_TESTS): "all", only those of the "unit" label ("unit": the
# sanitizer build of scripts/test.sh, which runs them), or only the others ("other": its release build, which runs the
# integration, service and cloud tests). A program left out stays a target outside "all", so the header check still
# compiles its headers.
set(OVRIN_TESTS "all" CACHE STRING "Test programs to build and register: all, unit or other")
set_property(CACHE OVRIN_TESTS PROPERTY STRINGS all unit other)
if(NOT OVRIN_TESTS MATCHES "^(all|unit|other)$")
  message(FATAL_ERROR "OVRIN_TESTS is all, unit or other, not '${OVRIN_TESTS}'")
endif()
# ovrin_tests_wanted(<out> <labels>...): whether OVRIN_TESTS takes a test program of these labels (for folders that
# register tests of their own).
function(ovrin_tests_wanted out)
  ovrin_label_folder_tests()
  set(wanted TRUE)
  if(OVRIN_TESTS STREQUAL "unit" AND NOT "unit" IN_LIST ARGN)
    set(wanted FALSE)
  elseif(OVRIN_TESTS STREQUAL "other" AND "unit" IN_LIST ARGN)
    set(wanted FALSE)
  endif()
  set(${out} ${wanted} PARENT_SCOPE)
endfunction()

# How CTest runs the GoogleTest programs (OVRIN_TEST_PROCESSES): "test", one process per test, discovered when CTest
# runs; or "program", one CTest test per program, for the sanitizer stage of scripts/test.sh, where a process costs a
# third of a second before it starts (scripts/check-skips.py finds the tests skipped inside). A suite marked ISOLATED
# keeps a process per test: its tests need a process of their own.
set(OVRIN_TEST_PROCESSES "test" CACHE STRING "CTest tests of the GoogleTest programs: one per test or per program")
set_property(CACHE OVRIN_TEST_PROCESSES PROPERTY STRINGS test program)
if(NOT OVRIN_TEST_PROCESSES MATCHES "^(test|program)$")
  message(FATAL_ERROR "OVRIN_TEST_PROCESSES is test or program, not '${OVRIN_TEST_PROCESSES}'")
endif()

# Sources per unity file of a test program, its COMPUTE part included, and of the service test programs. Every unity
# file parses GoogleTest and the project's headers again: fewer, larger files save that work.
set(OVRIN_TEST_UNITY_BATCH 16)

# Every test carries its layer's name as a label besides its kinds: a test of tests/<Layer>/... the label <Layer>
# (tests/ODBC/Entry: ODBC; a shared folder such as tests/integration or tests/cloud its own name), a fuzz target the
# layer of the library it links, a test of tests/integration the layer it says. ctest -L takes a regular expression
# and two layers' names contain others' (ODBC, Support): ctest -L '^ODBC$' runs one layer's tests.

# _ovrin_suite_sources(<out> <folder> <pattern>): the files matching the pattern below the folder, but for those below
# a folder of its own CMakeLists.txt (tests/ODBC/Entry inside tests/ODBC): such a folder is a suite of its own.
function(_ovrin_suite_sources out folder pattern)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/${pattern}")
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS "${folder}/*/CMakeLists.txt")
  foreach(list IN LISTS nested)
    get_filename_component(own "${list}" DIRECTORY)
    string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" own "${own}")
    list(FILTER files EXCLUDE REGEX "^${own}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# _ovrin_folder_layer(<out> <folder>): the layer label of a folder below tests/: its first folder there.
function(_ovrin_folder_layer out folder)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${folder}")
  string(REGEX REPLACE "/.*" "" layer "${rel}")
  if(layer STREQUAL "" OR layer STREQUAL "..")
    message(FATAL_ERROR "${folder} is not a folder below tests/: its tests have no layer label")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# ovrin_label_folder_tests(): at the end of the current folder, every test its add_test calls registered gets the
# label of the folder's layer (or of the layer ovrin_label_tests_by_name gives its name) unless it has it. The ovrin_*
# test functions call it; a folder that registers tests without them calls it once.
function(ovrin_label_folder_tests)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/tests/" at)
  if(NOT at EQUAL 0)
    return()
  endif()
  get_property(deferred DIRECTORY PROPERTY OVRIN_LAYER_LABELS_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY OVRIN_LAYER_LABELS_DEFERRED ON)
    cmake_language(DEFER CALL _ovrin_label_folder_tests_now)
  endif()
endfunction()

# ovrin_label_tests_by_name(<prefix> <layer> [<prefix> <layer>...]): in a shared folder (tests/integration), the
# tests whose names start with a prefix belong to its layer instead of the folder's.
function(ovrin_label_tests_by_name)
  set_property(DIRECTORY APPEND PROPERTY OVRIN_LAYER_BY_NAME ${ARGN})
  ovrin_label_folder_tests()
endfunction()

function(_ovrin_label_folder_tests_now)
  _ovrin_folder_layer(folder_layer "${CMAKE_CURRENT_SOURCE_DIR}")
  get_property(by_name DIRECTORY PROPERTY OVRIN_LAYER_BY_NAME)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set(layer ${folder_layer})
    set(pairs ${by_name})
    while(pairs)
      list(POP_FRONT pairs prefix named)
      string(FIND "${test}" "${prefix}" at)
      if(at EQUAL 0)
        set(layer ${named})
        break()
      endif()
    endwhile()
    get_test_property(${test} LABELS labels)
    if(NOT labels OR NOT layer IN_LIST labels)
      set_property(TEST ${test} APPEND PROPERTY LABELS ${layer})
    endif()
  endforeach()
endfunction()

# ovrin_add_test_suite(<target> DIR <folder> LINKS <libs>... [LABELS <labels>...] [TIMEOUT <s>] [NO_MAIN] [CLOUD]
#                      [ISOLATED] [COMPUTE <patterns>...])
# One GoogleTest executable per test folder, built as unity files with the shared precompiled headers; tests are
# discovered when CTest runs. OVRIN_TEST_SOURCE_DIR is the tests folder relative to the test program's folder (see
# ovrin_test_path). CLOUD runs
# the suite's discovery and every test through tests/cloud/run-offline (no network but loopback), adds the label
# "cloud", and gives the tests the test CA of the fixture cloud_testca (OVRIN_CLOUD_TESTCA_DIR). COMPUTE names the
# sources (file patterns below <folder>) whose tests run long computations: with OVRIN_TEST_UNOPTIMIZED they are
# compiled apart, as an object library of the program with OVRIN_TEST_OPTIONS (see ovrin_test_program_settings), and
# the suite starts first in CTest.
function(ovrin_add_test_suite target)
  if(NOT OVRIN_BUILD_TESTS)
    return()
  endif()
  ovrin_label_folder_tests()
  cmake_parse_arguments(T "NO_MAIN;CLOUD;ISOLATED" "DIR;TIMEOUT" "LINKS;LABELS;COMPUTE" ${ARGN})
  _ovrin_folder_layer(layer "${T_DIR}")
  _ovrin_suite_sources(srcs "${T_DIR}" "*.cpp")
  set(compute_srcs "")
  foreach(pattern IN LISTS T_COMPUTE)
    _ovrin_suite_sources(matched "${T_DIR}" "${pattern}")
    if(NOT matched)
      message(FATAL_ERROR "${target}: COMPUTE pattern '${pattern}' names no source below ${T_DIR}")
    endif()
    list(APPEND compute_srcs ${matched})
  endforeach()
  add_executable(${target})
  if(compute_srcs AND OVRIN_TEST_UNOPTIMIZED)
    # One process runs them, but the compiler options and the precompiled header differ: an object library apart,
    # with the program's include folders and definitions.
    list(REMOVE_DUPLICATES compute_srcs)
    list(REMOVE_ITEM srcs ${compute_srcs})
    add_library(${target}.compute OBJECT)
    ovrin_unity_sources(${target}.compute ${OVRIN_TEST_UNITY_BATCH} ${compute_srcs})
    ovrin_test_program_settings(${target}.compute COMPUTE)
    target_link_libraries(${target}.compute PRIVATE ${T_LINKS} GTest::gtest GTest::gmock)
    target_include_directories(${target}.compute PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target}.compute PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE ${target}.compute)
    # Compiled for the program, as the precompiled header it reuses (a program's compile).
    set_target_properties(${target}.compute PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target}.compute PRIVATE -fPIE)
  endif()
  ovrin_unity_sources(${target} ${OVRIN_TEST_UNITY_BATCH} ${srcs})
  ovrin_test_program_settings(${target})
  target_link_libraries(${target} PRIVATE ${T_LINKS} GTest::gtest GTest::gmock)
  if(NOT T_NO_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  ovrin_test_path(${target} OVRIN_TEST_SOURCE_DIR "${PROJECT_SOURCE_DIR}/tests")
  ovrin_add_header_check(${target} DIR "${T_DIR}" ROOT "${PROJECT_SOURCE_DIR}/tests"
    LINKS ${T_LINKS} GTest::gtest GTest::gmock)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set(fixtures "")
  if(T_CLOUD)
    list(APPEND T_LABELS cloud)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/cloud/run-offline")
    # The loopback fakes' TLS certificates come from the build tree's test CA (tests/cloud/CMakeLists.txt).
    ovrin_test_path(${target} OVRIN_CLOUD_TESTCA_DIR "${PROJECT_BINARY_DIR}/cloud-testca")
    set(fixtures FIXTURES_REQUIRED cloud_testca)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(isolated "")
  if(T_ISOLATED)
    set(isolated ISOLATED)
  endif()
  if("tsan" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY OVRIN_TSAN_SUITES ${target})
  endif()
  ovrin_tests_wanted(wanted ${T_LABELS})
  if(NOT wanted)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    return()
  endif()
  # Discovered tests take one label value (discovery flattens lists), so several labels are joined with "-";
  # ctest -L matches labels as regular expressions, so "-L unit" and "-L tsan" both select "unit-tsan".
  string(JOIN "-" labels ${T_LABELS})
  # The long-running suites start first: a clean build folder has no CTest timings to order the tests by, and a long
  # program started last keeps one processor busy while the others are idle.
  set(cost "")
  if(T_COMPUTE)
    set(cost COST 1000)
  endif()
  ovrin_add_gtest_program(${target} LABELS "${labels}" LAYER ${layer} TIMEOUT ${T_TIMEOUT} ${fixtures} ${isolated}
    ${cost})
endfunction()

# ovrin_add_cloud_namespace_test(NAME <name> COMMAND <command>... [TIMEOUT <s>])
# A driver-level cloud test: runs inside the named network namespace of the CTest fixture cloud_namespace
# (tests/cloud/namespace.py), where the product's host names reach the fakes, through tests/cloud/run-offline with the
# secret check afterwards (the test keeps its driver and cloud SDK logs below its private $HOME and lists the passwords
# and client secrets it used in $CLOUD_SECRETS_FILE); label cloud. Exit status 77 (the fixture could not make the
# namespace: not root) is a skip that tests/skips.txt must list.
function(ovrin_add_cloud_namespace_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND" ${ARGN})
  ovrin_label_folder_tests()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND "${PROJECT_SOURCE_DIR}/tests/cloud/run-offline"
    --netns-dir "${PROJECT_BINARY_DIR}/cloud-namespace" --per-run --secret-check ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED cloud_namespace LABELS cloud TIMEOUT ${T_TIMEOUT}
    SKIP_RETURN_CODE 77)
endfunction()

# ovrin_add_gtest_program(<target> [ISOLATED] [TEST_PREFIX <prefix>] [TIMEOUT <s>] [LABELS <label>] [LAYER <layer>]
#                         [properties...])
# Registers the GoogleTest program <target> with CTest as OVRIN_TEST_PROCESSES says; LABELS is the one label of its
# kinds, LAYER its layer's label (by default that of the current folder below tests/), the remaining arguments are
# test properties (ENVIRONMENT, FIXTURES_REQUIRED...). A whole program gets 900 s at least.
function(ovrin_add_gtest_program target)
  cmake_parse_arguments(G "ISOLATED" "TEST_PREFIX;TIMEOUT;LABELS;LAYER" "" ${ARGN})
  if(NOT G_LAYER)
    _ovrin_folder_layer(G_LAYER "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(OVRIN_TEST_PROCESSES STREQUAL "program" AND NOT G_ISOLATED)
    set(timeout 900)
    if(G_TIMEOUT GREATER timeout)
      set(timeout ${G_TIMEOUT})
    endif()
    add_test(NAME ${G_TEST_PREFIX}${target} COMMAND ${target})
    set_tests_properties(${G_TEST_PREFIX}${target} PROPERTIES TIMEOUT ${timeout} LABELS "${G_LABELS};${G_LAYER}"
                         ${G_UNPARSED_ARGUMENTS})
  else()
    set(prefix "")
    if(G_TEST_PREFIX)
      set(prefix TEST_PREFIX "${G_TEST_PREFIX}")
    endif()
    gtest_discover_tests(${target} ${prefix} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${G_TIMEOUT} LABELS "${G_LABELS}" ${G_UNPARSED_ARGUMENTS})
    ovrin_label_discovered_tests(${target} "${G_LABELS};${G_LAYER}")
  endif()
  ovrin_label_folder_tests()
endfunction()

# ovrin_label_discovered_tests(<target> <labels>): the tests that the last gtest_discover_tests of <target> found when
# CTest ran get these labels (discovery flattens a list of labels into separate properties, so it can give only one;
# a file CTest reads right after the discovered tests sets the list).
function(ovrin_label_discovered_tests target labels)
  get_property(count DIRECTORY PROPERTY OVRIN_LABEL_FILES_${target})
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(DIRECTORY PROPERTY OVRIN_LABEL_FILES_${target} ${count})
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}[${count}]_labels.cmake")
  file(CONFIGURE OUTPUT "${file}" CONTENT [=[foreach(test IN LISTS @target@_TESTS)
  set_tests_properties("${test}" PROPERTIES LABELS "@labels@")
endforeach()
]=] @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

# The CI fuzz runs share a budget: each target fuzzes at most 10 s (less with SECONDS) and all together at most this
# many processor-seconds, counted after each target's corpus ran (tests/fuzz/run_fuzz_target.sh), so the fuzz stage
# stays within 3 minutes on 2 cores however many targets there are. A second of fuzzing each is what 57 targets share
# (the corpus runs take about as long again, most of it in a few large ones).
set(OVRIN_FUZZ_CI_BUDGET 60 CACHE STRING "Processor-seconds of fuzzing shared by the fuzz.* tests")

# Whether a build without OVRIN_FUZZ makes and runs the replay programs of the corpora. scripts/test.sh turns it off in
# its sanitizer build when its fuzz stage follows: that stage's fuzz.* tests run every corpus under the same
# sanitizers before they fuzz, so the replay programs would compile every fuzz target a second time for the same check.
option(OVRIN_FUZZ_REPLAY "Build and register the replay.* tests of the fuzz corpora (builds without OVRIN_FUZZ)" ON)

# ovrin_add_fuzz_target(<name> SOURCE <file> LINKS <libs>... [SECONDS <n>] [CLOUD] [CI_FLAGS <flags>...])
# With OVRIN_FUZZ (clang): a libFuzzer program fuzz_<name> and the test fuzz.<name>, which runs the checked-in corpus and
# then fuzzes with a fixed seed for at most <n> seconds more (default and ceiling 10; see OVRIN_FUZZ_CI_BUDGET).
# scripts/fuzz.sh runs long campaigns with random seeds. Without OVRIN_FUZZ: the same entry point linked to a replay
# driver that runs every checked-in corpus file (unless OVRIN_FUZZ_REPLAY is off), one program per target. CLOUD runs
# both through tests/cloud/run-offline and adds the label "cloud", as for every cloud test. CI_FLAGS are libFuzzer
# options of the test's short run only (through OVRIN_FUZZ_FLAGS, read by tests/fuzz/run_fuzz_target.sh).
# The fuzz targets with the same LINKS share one linked program (_ovrin_link_fuzz_groups): fuzz_<name> is a symbolic
# link to it in the same folder, and the program runs the harness its file name names (tests/fuzz/FuzzDispatch.cpp).
function(ovrin_add_fuzz_target name)
  cmake_parse_arguments(F "CLOUD" "SOURCE;SECONDS" "LINKS;CI_FLAGS" ${ARGN})
  # The layer label: that of the first layer library the target links.
  set(layer "")
  foreach(link IN LISTS F_LINKS)
    if(TARGET ${link})
      get_target_property(layer ${link} OVRIN_LAYER)
      if(layer)
        break()
      endif()
    endif()
  endforeach()
  if(NOT layer)
    message(FATAL_ERROR "fuzz target ${name}: none of its LINKS is a layer library, so it has no layer label")
  endif()
  ovrin_label_folder_tests()
  set(corpus "${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name}")
  file(MAKE_DIRECTORY "${corpus}")
  if(OVRIN_FUZZ)
    # The harness is one of several in its program, so it may bring no entry point but its input's (a second
    # LLVMFuzzerInitialize fails the link beside the dispatcher's; a mutator would act for every harness of the group).
    file(STRINGS "${F_SOURCE}" hooks REGEX "LLVMFuzzer(Custom|Initialize)")
    if(hooks)
      message(FATAL_ERROR "fuzz target ${name}: ${F_SOURCE} defines a libFuzzer hook besides LLVMFuzzerTestOneInput")
    endif()
    string(MAKE_C_IDENTIFIER "${F_LINKS}" group)
    set(group fuzzers_${group})
    get_property(known GLOBAL PROPERTY OVRIN_FUZZ_GROUPS)
    if(NOT group IN_LIST known)
      set_property(GLOBAL APPEND PROPERTY OVRIN_FUZZ_GROUPS ${group})
      set_property(GLOBAL PROPERTY ${group}_LINKS ${F_LINKS})
    endif()
    set_property(GLOBAL APPEND PROPERTY ${group}_NAMES ${name})
    set_property(GLOBAL APPEND PROPERTY ${group}_SOURCES "${F_SOURCE}")
    set(program "${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name}")
    add_custom_target(fuzz_${name})
    set(seconds 10)
    if(F_SECONDS AND F_SECONDS LESS seconds)
      set(seconds ${F_SECONDS})
    endif()
    # The fuzzing time is settled once every target is known (_ovrin_share_fuzz_budget), the programs once every
    # group's members are (_ovrin_link_fuzz_groups, at the end of this folder); a launcher that the target's
    # CROSSCOMPILING_EMULATOR names runs the fuzzer, as CMake would run a program target itself.
    set_target_properties(fuzz_${name} PROPERTIES OVRIN_FUZZ_SECONDS ${seconds} OVRIN_FUZZ_PROGRAM "${program}")
    if(F_CLOUD)
      set_target_properties(fuzz_${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/cloud/run-offline")
    endif()
    set_property(GLOBAL APPEND PROPERTY OVRIN_FUZZ_TARGETS fuzz_${name})
    get_property(deferred GLOBAL PROPERTY OVRIN_FUZZ_BUDGET_DEFERRED)
    if(NOT deferred)
      set_property(GLOBAL PROPERTY OVRIN_FUZZ_BUDGET_DEFERRED ON)
      cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _ovrin_share_fuzz_budget)
      cmake_language(DEFER CALL _ovrin_link_fuzz_groups)
    endif()
    add_test(NAME fuzz.${name}
      COMMAND bash "${PROJECT_SOURCE_DIR}/tests/fuzz/run_fuzz_target.sh" "${corpus}"
              "${PROJECT_BINARY_DIR}/fuzz-work/${name}" $<TARGET_PROPERTY:fuzz_${name},OVRIN_FUZZ_SECONDS> 1
              "${program}" $<TARGET_PROPERTY:fuzz_${name},CROSSCOMPILING_EMULATOR>)
    # The targets with the largest corpora start first: a clean build folder has no CTest timings to order them by.
    file(GLOB inputs "${corpus}/*")
    list(LENGTH inputs cost)
    set_tests_properties(fuzz.${name} PROPERTIES LABELS "fuzz;${layer}" TIMEOUT 300 COST ${cost})
    if(F_CI_FLAGS)
      string(JOIN " " flags ${F_CI_FLAGS})
      set_property(TEST fuzz.${name} APPEND PROPERTY ENVIRONMENT "OVRIN_FUZZ_FLAGS=${flags}")
    endif()
    if(F_CLOUD)
      set_property(TEST fuzz.${name} APPEND PROPERTY LABELS cloud)
    endif()
  else()
    add_executable(replay_${name} ${F_SOURCE} "${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp")
    target_link_libraries(replay_${name} PRIVATE ${F_LINKS})
    target_include_directories(replay_${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(replay_${name} PRIVATE ${OVRIN_TEST_COMPILE_OPTIONS})
    ovrin_tests_wanted(wanted unit)
    if(NOT wanted OR NOT OVRIN_FUZZ_REPLAY)
      set_target_properties(replay_${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      return()
    endif()
    add_test(NAME replay.${name} COMMAND replay_${name} "${corpus}")
    set_tests_properties(replay.${name} PROPERTIES LABELS "unit;replay;${layer}" TIMEOUT 300)
    if(F_CLOUD)
      set_target_properties(replay_${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/cloud/run-offline")
      set_property(TEST replay.${name} APPEND PROPERTY LABELS cloud)
    endif()
  endif()
endfunction()

# Links one libFuzzer program per group of fuzz targets with the same LINKS: each harness compiled with its entry
# point renamed OvrinFuzzOne_<name>, the table of the group's names (FuzzHarnessTable.cpp with the group's
# FuzzHarnesses.def) and the dispatcher (compiled once for every group), and a symbolic link fuzz_<name> to the program
# per target. The harnesses' own symbols meet in one link, so two that define the same one fail it.
function(_ovrin_link_fuzz_groups)
  add_library(ovrin_fuzz_dispatch OBJECT "${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzDispatch.cpp")
  target_compile_options(ovrin_fuzz_dispatch PRIVATE -fsanitize=fuzzer)
  if(OVRIN_TEST_UNOPTIMIZED)
    target_compile_options(ovrin_fuzz_dispatch PRIVATE -O0)
  endif()
  get_property(groups GLOBAL PROPERTY OVRIN_FUZZ_GROUPS)
  foreach(group IN LISTS groups)
    get_property(names GLOBAL PROPERTY ${group}_NAMES)
    get_property(sources GLOBAL PROPERTY ${group}_SOURCES)
    get_property(links GLOBAL PROPERTY ${group}_LINKS)
    set(table "")
    foreach(name source IN ZIP_LISTS names sources)
      string(APPEND table "OVRIN_FUZZ_HARNESS(${name})\n")
      set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS LLVMFuzzerTestOneInput=OvrinFuzzOne_${name})
    endforeach()
    set(generated "${CMAKE_CURRENT_BINARY_DIR}/${group}.harnesses")
    file(CONFIGURE OUTPUT "${generated}/FuzzHarnesses.def"
      CONTENT "// The harnesses of this program (generated by _ovrin_link_fuzz_groups).\n#ifndef OVRIN_FUZZ_HARNESS\n\
#define OVRIN_FUZZ_HARNESS(NAME)\n#endif\n${table}#undef OVRIN_FUZZ_HARNESS\n")
    add_executable(${group} ${sources} "${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzHarnessTable.cpp")
    target_link_libraries(${group} PRIVATE ovrin_fuzz_dispatch ${links})
    target_include_directories(${group} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${generated}")
    target_compile_options(${group} PRIVATE -fsanitize=fuzzer)
    # The short fixed-seed runs of the test command need no fast harness; scripts/fuzz.sh's campaigns build with -O1.
    if(OVRIN_TEST_UNOPTIMIZED)
      target_compile_options(${group} PRIVATE -O0)
    endif()
    target_link_options(${group} PRIVATE -fsanitize=fuzzer)
    # Each link is made anew whenever the program is (its file is named as the target fuzz_<name>, so no build rule
    # can have it as output).
    foreach(name IN LISTS names)
      get_target_property(program fuzz_${name} OVRIN_FUZZ_PROGRAM)
      add_custom_command(TARGET ${group} POST_BUILD
        COMMAND ln -sfn $<TARGET_FILE_NAME:${group}> "${program}" WORKING_DIRECTORY "$<TARGET_FILE_DIR:${group}>" VERBATIM)
      add_dependencies(fuzz_${name} ${group})
    endforeach()
  endforeach()
endfunction()

# Gives every fuzz target its share of OVRIN_FUZZ_CI_BUDGET (at most its own ceiling, at least a tenth of a second),
# in seconds with three decimals.
function(_ovrin_share_fuzz_budget)
  get_property(targets GLOBAL PROPERTY OVRIN_FUZZ_TARGETS)
  list(LENGTH targets count)
  math(EXPR share "${OVRIN_FUZZ_CI_BUDGET} * 1000 / ${count}")
  foreach(target IN LISTS targets)
    get_target_property(seconds ${target} OVRIN_FUZZ_SECONDS)
    math(EXPR milliseconds "${seconds} * 1000")
    if(share LESS milliseconds)
      set(milliseconds ${share})
    endif()
    if(milliseconds LESS 100)
      set(milliseconds 100)
    endif()
    math(EXPR whole "${milliseconds} / 1000")
    math(EXPR fraction "${milliseconds} % 1000 + 1000")
    string(SUBSTRING "${fraction}" 1 3 fraction)
    set_target_properties(${target} PROPERTIES OVRIN_FUZZ_SECONDS ${whole}.${fraction})
  endforeach()
endfunction()
