# qv_library(<name> DEPS <libs...>): a static library from the *.cpp files of
# the current directory (tests/ excluded), with the repository root on the
# include path so that headers are included as "decimal/xxx.h".
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qv_tests(<name> DEPS <libs...> [ENV <VAR=value...>]): one GoogleTest executable from
# tests/*_test.cpp of the current directory, registered with CTest. The tests find their
# fixture files through QV_TEST_DATA_DIR; ENV is put in the environment of the listing run
# and of every test.
function(qv_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;ENV" ${ARGN})
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  if(ARG_ENV)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${ARG_ENV}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()

# qv_qvkeys_test(<name> <script> [TIMEOUT <s>]): a test that runs tests/<script>, a CMake
# script driving qvkeys (PROBE) over a data folder of its own (ROOT, in the build tree), with
# the giac environment that qvkeys needs under the leak checker.
function(qv_qvkeys_test name script)
  cmake_parse_arguments(ARG "" "TIMEOUT" "" ${ARGN})
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND}
      -DPROBE=$<TARGET_FILE:qvkeys>
      -DROOT=${CMAKE_CURRENT_BINARY_DIR}/${name}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/${script})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${QV_GIAC_TEST_ENVIRONMENT}")
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()
