# Helpers shared by every folder's CMakeLists.txt.

# wyl_add_library(NAME [DIR subdir] [DEPS lib...] [SOURCES extra...] [SUBDIRS sub...])
# A static library of every .cpp in the calling folder (or in DIR below it)
# and in its subject subfolders SUBDIRS.
# Sources are globbed so that adding a file needs no edit here.
function(wyl_add_library name)
  cmake_parse_arguments(A "" "DIR" "DEPS;SOURCES;PRIVATE_DEPS;SUBDIRS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(A_DIR)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  # The library's subject subfolders (SUBDIRS a b ...) are part of it.
  foreach(sub ${A_SUBDIRS})
    file(GLOB sub_srcs CONFIGURE_DEPENDS ${dir}/${sub}/*.cpp ${dir}/${sub}/*.c)
    list(APPEND srcs ${sub_srcs})
  endforeach()
  list(APPEND srcs ${A_SOURCES})
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# wyl_add_test_program(FOLDER [DEPS lib...] [MAIN own|gtest] [SUBDIRS sub...])
# One GoogleTest program per top-level folder, named test_<folder>, whose
# tests CTest lists as "<folder>.<Suite>.<Test>".
function(wyl_add_test_program folder)
  cmake_parse_arguments(A "OWN_MAIN" "SERIAL" "DEPS;SOURCES;SUBDIRS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${A_SUBDIRS})
    file(GLOB sub_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND srcs ${sub_srcs})
  endforeach()
  list(APPEND srcs ${A_SOURCES})
  if(NOT srcs)  # a test folder whose first test file is not written yet
    return()
  endif()
  string(REPLACE "/" "_" tname ${folder})
  add_executable(test_${tname} ${srcs})
  target_link_libraries(test_${tname} PRIVATE ${A_DEPS} wyl_testsupport GTest::gtest GTest::gmock)
  if(NOT A_OWN_MAIN)
    target_link_libraries(test_${tname} PRIVATE GTest::gtest_main)
  endif()
  # Every test (and the listing of tests) runs with settings, data, cache and
  # documents folders of its own, made fresh under the build tree for each
  # run (cmake/test_home.sh), so that no test reads or writes the settings
  # file, desktop entries or caches of the person running the suite, and two
  # tests running at the same time never share one settings file. The
  # documents folder, where the program keeps its WYL folder, is named both
  # in the desktop's user-dirs file and in the environment.
  set(home ${CMAKE_BINARY_DIR}/test-home)
  set(emulator /bin/sh ${CMAKE_SOURCE_DIR}/cmake/test_home.sh ${home} /usr/bin/env)
  if(WYL_ASAN)
    # The sanitizer build runs every test with leak checking on and with the
    # leaks of third-party libraries suppressed; an allocation too large gives
    # null, as it does outside the sanitizer, so that the refusals of huge
    # sizes are tested too.
    list(APPEND emulator "ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1")
  endif()
  if(WYL_TSAN)
    # Reports from inside the libraries not built with the sanitizer are left
    # out (tests/tsan.supp says which and why).
    list(APPEND emulator "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
  endif()
  set_target_properties(test_${tname} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  # SERIAL: a gtest filter of tests that lean on a fixed grace of the program
  # itself (a Stop waits that long for the worker); they run alone so that a
  # machine loaded by the other tests does not fail them.
  if(A_SERIAL)
    gtest_discover_tests(test_${tname}
      TEST_PREFIX "${tname}."
      TEST_FILTER "${A_SERIAL}"
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    set(others "-${A_SERIAL}")
  else()
    set(others "*")
  endif()
  gtest_discover_tests(test_${tname}
    TEST_PREFIX "${tname}."
    TEST_FILTER "${others}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# wyl_add_benchmark(NAME [DEPS lib...]): a Google Benchmark program, never run by CTest.
function(wyl_add_benchmark name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# wyl_add_fuzzer(NAME SOURCES ... DEPS ...): a libFuzzer target (only with WYL_FUZZ).
function(wyl_add_fuzzer name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT WYL_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
