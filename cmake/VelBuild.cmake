# Build conventions shared by every room.

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)
if(VEL_WERROR)
  add_compile_options(-Werror)
endif()

if(VEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VEL_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# vel_room(NAME SOURCES... [LIBS ...]): the static library of one room, linked into its
# deliverable and into its tests.
function(vel_room name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# vel_module(TARGET FILE SOURCES... LIBS...): a deliverable shared library loaded by file name
# ("VELDB3.SYS"); only its VEL_EXPORT symbols are visible.
function(vel_module target file)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  get_filename_component(base ${file} NAME_WE)
  get_filename_component(ext ${file} LAST_EXT)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${base} SUFFIX "${ext}")
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  vel_no_undefined(${target})
endfunction()

# Shared libraries must resolve every symbol they use, except in sanitized builds, where they
# take the sanitizer runtime from the program that loads them.
function(vel_no_undefined target)
  if(NOT VEL_SANITIZE AND NOT VEL_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# vel_test(NAME SOURCES... [LIBS ...]): a GoogleTest program, each case a ctest test. Tests run
# with <build>/bin as their working directory's module path.
function(vel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} veltest_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VEL_BIN_DIR="${VEL_BIN_DIR}"
                                             VEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "VEL_PATH=${VEL_BIN_DIR}")
endfunction()

# vel_fuzz(NAME SOURCES... [LIBS ...] CORPUS dir): a fuzz target with LLVMFuzzerTestOneInput.
# With VEL_FUZZ it is a libFuzzer program; otherwise it is built with a replay driver. Either way
# ctest replays every kept input of the corpus folder.
function(vel_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(VEL_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_CORPUS)
    if(VEL_FUZZ)
      add_test(NAME ${name}.replay COMMAND ${name} -runs=0 ${ARG_CORPUS})
    else()
      add_test(NAME ${name}.replay COMMAND ${name} ${ARG_CORPUS})
    endif()
    set_tests_properties(${name}.replay PROPERTIES ENVIRONMENT "VEL_PATH=${VEL_BIN_DIR}")
  endif()
endfunction()

# vel_bench(NAME SOURCES... [LIBS ...]): a Google Benchmark program (skipped when the library is
# not installed).
function(vel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
