# Libraries and test programs take every source file of their folders, so a new
# module needs no edit of the build files.

# aero_library(NAME DIRS dir... LIBS lib...): a static library of all .cpp files in DIRS.
function(aero_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# The tests' own code, most of a build's work, is compiled for a quick build:
# the libraries they test keep their optimisation (and, in the sanitizer
# build, their debug information and the fuzzers' coverage). The sanitizer
# build compiles it unoptimised with line tables alone, in a third of the
# time; a release build at -O1, a tenth to a half faster (headers weigh more
# in a small test file), while the tests run as fast as before.
function(quick_test_build target)
  if(FUZZ)
    target_compile_options(${target} PRIVATE -O0 -gline-tables-only -fno-sanitize=fuzzer-no-link)
  elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# aero_test(NAME DIRS dir... LIBS lib...): one GoogleTest program of all .cpp
# files in DIRS, each test case registered with ctest.
function(aero_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  quick_test_build(${name})
  # Each test file would otherwise parse GoogleTest's headers anew, a fifth of
  # its compile time.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support test_main GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS core)
endfunction()

# aero_qt_tests(DIR dir PLATFORM name LIBS lib... [X_CLIENTS stem...]): every
# .cpp file in DIR is one Qt Test program (QTEST_MAIN), run on the Qt platform
# `name`: xcb, on an X server of the program's own, or offscreen for windows
# without GL. The programs named in X_CLIENTS speak to their X server
# themselves (tests/support/window_manager_close): they run on xcb whatever
# the folder's platform. Each program has a home of its own in the build tree
# (tests/support/run_qt_test).
function(aero_qt_tests)
  cmake_parse_arguments(ARG "" "DIR;PLATFORM" "LIBS;X_CLIENTS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    set(name qt_${stem})
    add_executable(${name} ${source})
    quick_test_build(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support Qt6::Test)
    target_compile_definitions(${name} PRIVATE
      FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
    set(platform ${ARG_PLATFORM})
    if(stem IN_LIST ARG_X_CLIENTS)
      target_link_libraries(${name} PRIVATE window_manager_close)
      set(platform xcb)
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/support/run_qt_test ${CMAKE_BINARY_DIR}/test-homes/${name}
                     ${platform} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS gui)
  endforeach()
endfunction()
