# Third-party dependencies, all from Debian packages (scripts/install-deps.sh installs them).
include_guard(GLOBAL)

find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(EXPAT REQUIRED)
find_package(cJSON REQUIRED)
find_package(tinyxml2 REQUIRED)
find_package(ODBC REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CBOR REQUIRED IMPORTED_TARGET libcbor)
pkg_check_modules(GSS REQUIRED IMPORTED_TARGET krb5-gssapi)

# fast_float is header-only; Debian installs it under /usr/include/fast_float.
find_path(FASTFLOAT_INCLUDE_DIR fast_float/fast_float.h REQUIRED)
add_library(OvrinFastFloat INTERFACE)
target_include_directories(OvrinFastFloat SYSTEM INTERFACE "${FASTFLOAT_INCLUDE_DIR}")

# GSSAPI is loaded at run time with dlopen: headers only, never linked.
add_library(OvrinGssHeaders INTERFACE)
target_include_directories(OvrinGssHeaders SYSTEM INTERFACE ${GSS_INCLUDE_DIRS})

if((OVRIN_BUILD_TESTS OR OVRIN_FUZZ) AND OVRIN_SANITIZE MATCHES "address")
  # Built here from the sources libgtest-dev depends on: with libstdc++'s vector annotations on (OvrinBuild.cmake), the
  # prebuilt GoogleTest, compiled without them, shares vector code with the test programs and makes AddressSanitizer
  # report overflows that are none. The same GTest:: targets; its own warnings are not the tree's.
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main gmock gmock_main)
    target_compile_options(${library} PRIVATE -w)
  endforeach()
  include(GoogleTest)
elseif(OVRIN_BUILD_TESTS OR OVRIN_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
