# Shared helpers so every folder declares its targets the same way.

# Adds every direct subfolder of DIR that has a CMakeLists.txt, plus DIR's own
# CMakeLists.txt if present. Folders appear as subsystems are built, so the
# top level never has to be edited for a new one.
function(qv_add_subdirectories dir)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
    add_subdirectory(${dir})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# qv_add_library(NAME [SOURCES...] DEPS ...): a static library from the .cpp
# files of the current folder (recursively if RECURSE is given).
function(qv_add_library name)
  cmake_parse_arguments(A "RECURSE" "" "DEPS" ${ARGN})
  if(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# qv_add_test(NAME SOURCES ... DEPS ... [SERIAL] [GL]): one gtest executable;
# every case runs in its own process so process-wide statics start fresh.
# SERIAL keeps its cases from running beside others: for tests that measure
# real time. GL marks a program that opens a GL context: Mesa's software
# driver leaks a few records per context, which the one suppression file
# names (tests/support/gl-driver-leaks.supp, read through
# tests/support/GlDriverKept.cpp); the leak check stays on.
function(qv_add_test name)
  cmake_parse_arguments(A "SERIAL;GL" "" "SOURCES;DEPS" ${ARGN})
  set(serial FALSE)
  if(A_SERIAL)
    set(serial TRUE)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(A_GL)
    target_link_libraries(${name} PRIVATE qv_gl_driver_kept)
  endif()
  target_compile_definitions(${name} PRIVATE
    QV_TESTS_DATA_DIR="${QV_TESTS_DATA_DIR}" QV_ASSETS_DIR="${QV_ASSETS_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL ${serial})
endfunction()

# qv_add_bench(NAME SOURCES ... DEPS ...): a benchmark program run by ./qv bench.
function(qv_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${A_SOURCES})
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  target_link_libraries(bench_${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_compile_definitions(bench_${name} PRIVATE
    QV_TESTS_DATA_DIR="${QV_TESTS_DATA_DIR}" QV_ASSETS_DIR="${QV_ASSETS_DIR}")
endfunction()
