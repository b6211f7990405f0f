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

# The ThreadSanitizer build builds and registers only the test programs of
# the threads: the HBA libraries against the simulated adapters and the runs
# that deliver their events (target kelvane_tsan_tests builds them), and the
# runners' own check of the reports of the programs they start.
set(KELVANE_TSAN_TESTS hbalib_it_tests hbalib_ir3_tests hbalib_ir3evt_tests hbalib_encl_tests
    e2e_hba_events_tests e2e_hba_discovery_tests e2e_ir3_tests support_tests)

# kelvane_test(NAME SOURCES src... [LIBS lib...]): one GoogleTest program,
# its cases registered with CTest one by one.
function(kelvane_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(KELVANE_TSAN AND NOT name IN_LIST KELVANE_TSAN_TESTS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} kelvane_all gtest gtest_main)
  # The environment goes in through env(1): discovery and every case see it.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env
    "KELVANE_BIN=$<TARGET_FILE:kelvane>"
    "KELVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "KELVANE_BUILD_DIR=${PROJECT_BINARY_DIR}"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1"
    "TZ=UTC")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
  if(KELVANE_TSAN)
    if(NOT TARGET kelvane_tsan_tests)
      add_custom_target(kelvane_tsan_tests)
    endif()
    add_dependencies(kelvane_tsan_tests ${name})
  endif()
endfunction()
