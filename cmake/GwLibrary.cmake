# The standard headers nearly every file reaches, parsed once per target instead of once per file.
# Each file still includes what it uses, so it builds without them.
function(gw_precompile_standard_headers name)
  target_precompile_headers(${name} PRIVATE <algorithm> <cmath> <cstdint> <cstring> <functional> <map>
                            <memory> <mutex> <string> <string_view> <unordered_map> <utility> <vector>)
endfunction()

# gw_library(name folder deps... [EXCLUDE files...]): an object library of every .cpp under folder.
# Object libraries keep every object file in the program, so classes and settings that register
# themselves from static initialisers are never dropped by the linker. Executables therefore name
# every library they need (object files do not pass on through other libraries).
function(gw_library name folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${ex})
  endforeach()
  if(sources)
    add_library(${name} OBJECT ${sources})
    gw_precompile_standard_headers(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# gw_tests(name folder libs...): one GoogleTest executable of every .cpp under folder.
function(gw_tests name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  # gtest.h costs about two seconds in every test file; compiled once per test program instead.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  gw_precompile_standard_headers(${name})
  # Black-box tests find the program and the source tree through these.
  target_compile_definitions(${name} PRIVATE
    GW_BINARY_DIR="${CMAKE_BINARY_DIR}" GW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(TARGET gridwalk)
    add_dependencies(${name} gridwalk)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
endfunction()
