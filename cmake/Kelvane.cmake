find_package(Threads REQUIRED)

# kelvane_library(NAME SOURCES src... [USES lib...]): a folder library of the
# product. USES names the libraries of the layers below that it may call. The
# program links them all, so an upward call would still link:
# tools/check-layers --symbols checks every library's undefined symbols.
function(kelvane_library name)
  cmake_parse_arguments(L "" "" "SOURCES;USES" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_link_libraries(${name} PUBLIC ${L_USES})
endfunction()

# GoogleTest is built from Debian's sources so that the 32-bit and sanitizer
# builds get a library compiled with their own flags.
macro(kelvane_use_gtest)
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
endmacro()

# kelvane_test(NAME SOURCES src... [LIBS lib...]): one GoogleTest program,
# its cases registered with CTest one by one.
function(kelvane_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kelvane_all gtest gtest_main)
  # The environment goes in through env(1): discovery and every case see it.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env
    "KELVANE_BIN=$<TARGET_FILE:kelvane>"
    "KELVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "KELVANE_BUILD_DIR=${PROJECT_BINARY_DIR}"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "TZ=UTC")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
