# Shared build settings and the helpers every folder uses.

# ccache, with its cache outside the clone.
find_program(QVX_CCACHE ccache)
if(QVX_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QVX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${QVX_CCACHE})
endif()

# mold links much faster than ld.bfd; g++ 12 knows -fuse-ld=mold.
find_program(QVX_MOLD mold)
if(QVX_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# The program's own relative relocations packed (DT_RELR, glibc 2.36): the loader then reads some 30 KB of them
# at start instead of 4 MB, which stay in the process's memory (5 MB of a first picture's peak). mold 1.10
# does not mark such a program for glibc (GLIBC_ABI_DT_RELR), so the program is linked with GNU ld where it
# can, a few seconds more for that one link; qvx_pack_relative_relocations(<program>) asks for it.
option(QVX_PACK_RELATIVE_RELOCS "Link the program with packed relative relocations where the system runs them" ON)
if(QVX_PACK_RELATIVE_RELOCS AND NOT QVX_SANITIZE AND NOT DEFINED QVX_RELR_RUNS)
  include(CheckCSourceRuns)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
  check_c_source_runs("static int v = 1; static int *p = &v; int main(void) { return *p - 1; }" QVX_RELR_RUNS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()
function(qvx_pack_relative_relocations target)
  if(QVX_PACK_RELATIVE_RELOCS AND QVX_RELR_RUNS AND NOT QVX_SANITIZE)
    target_link_options(${target} PRIVATE -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
  endif()
endfunction()

# -O2 -g1 keeps CI builds quick while stack traces still name functions.
# QVX_ASSERTIONS keeps assert() and the libraries' precondition checks (CGAL,
# Eigen) in that optimised build: the sanitizer tree turns it on, so that a
# violated precondition fails there instead of passing unchecked.
option(QVX_ASSERTIONS "Keep assertions (no NDEBUG) in the optimised build" OFF)
if(QVX_ASSERTIONS)
  set(qvx_ndebug "")
else()
  set(qvx_ndebug " -DNDEBUG")
endif()
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1${qvx_ndebug}" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1${qvx_ndebug}" CACHE STRING "" FORCE)

# NaN, infinities and signed zero carry meaning throughout the program.
foreach(flag -ffast-math -ffinite-math-only -funsafe-math-optimizations)
  if(CMAKE_CXX_FLAGS MATCHES "${flag}")
    message(FATAL_ERROR "${flag} must not be used: NaN, INF and signed zero matter")
  endif()
endforeach()

if(QVX_SANITIZE)
  add_compile_options(-fsanitize=${QVX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  # g++ 12 reports false "may be used uninitialized" warnings in std::variant and
  # std::string code once the sanitizers instrument it; plain builds keep the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=${QVX_SANITIZE})
endif()

# Fuzzing (QVX_FUZZ, clang only): every library gets libFuzzer's coverage
# instrumentation, so that one sanitizer build serves the tests and the fuzz
# targets of fuzz/ (which alone link libFuzzer itself).
option(QVX_FUZZ "Build the fuzz targets of fuzz/ (clang with libFuzzer)" OFF)
if(QVX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QVX_FUZZ needs clang (for example -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings are errors (QVX_WERROR, on by default and in CI): a warning left in
# one change hides the next one.
option(QVX_WERROR "Treat compiler warnings as errors" ON)
set(QVX_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wnon-virtual-dtor -Wsuggest-override)
# g++ 12 and 13 report overlapping copies inside libstdc++'s string concatenation
# at -O3, the Release level (a false positive of their -Wrestrict); other builds and
# compilers keep the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
  list(APPEND QVX_WARNINGS $<$<CONFIG:Release>:-Wno-restrict>)
endif()
if(QVX_WERROR)
  list(APPEND QVX_WARNINGS -Werror)
endif()

# Test programs are compiled without optimisation, the libraries they test with the
# build type's level: the optimiser's work on test bodies and GoogleTest's macros is
# time spent on every compile, while the tests spend their running time in the
# libraries (at -O0 the test runs take no longer). Unoptimised test code also calls
# the inline functions of the libraries' headers instead of inlining them, so two
# classes of one name linked into one program fail there instead of passing by luck.
# Debug builds keep their own level.
set(QVX_TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation flag of test sources (libraries keep the build type's)")
function(qvx_test_optimization target)
  if(QVX_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${QVX_TEST_OPTIMIZATION}>)
  endif()
endfunction()

# Unity builds: how many sources one compilation takes. Each compilation pays once for
# the headers its sources share (several seconds for a test source with its fixtures)
# and for the inline and template code they all use, so larger batches build the tree
# in a quarter less time; these sizes still leave more batches than processors and no
# batch much over a minute. Every unity target takes one of the two: libraries the
# first, test and benchmark programs (more headers, less code of their own) the second.
set(QVX_UNITY_BATCH_LIBRARY 24)
set(QVX_UNITY_BATCH_PROGRAM 16)

# qvx_add_library(<name> [DIR <folder> | DIRS <folder> ...] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library of all .cpp files in the folder, or in each of the folders
# DIRS names (a target whose logic spans several folders; a folder that does
# not exist yet adds nothing). CONFIGURE_DEPENDS picks up new files.
function(qvx_add_library name)
  cmake_parse_arguments(ARG "" "DIR" "DIRS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_DIR AND NOT ARG_DIRS)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources "")
  set(headers "")
  foreach(dir ${ARG_DIR} ${ARG_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB dir_headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND sources ${dir_sources})
    list(APPEND headers ${dir_headers})
  endforeach()
  add_library(${name} STATIC ${sources} ${headers})
  target_compile_options(${name} PRIVATE ${QVX_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QVX_UNITY_BATCH_LIBRARY})
endfunction()

# qvx_link_counting_allocator(<program> <folder> <sources...>): a test or benchmark program one of whose
# sources (or of its folder's headers) includes tests/support/CountingAllocator.h links the counting
# allocator's operator new and delete, defined once in tests/support/CountingAllocator.cpp.
function(qvx_link_counting_allocator name dir)
  file(GLOB headers ${dir}/*.h)
  foreach(file IN LISTS ARGN headers)
    file(STRINGS ${file} hits REGEX "#include \"tests/support/CountingAllocator\\.h\"" LIMIT_COUNT 1)
    if(hits)
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:qvx_counting_allocator>)
      return()
    endif()
  endforeach()
endfunction()

# qvx_add_test(<name> DIR <folder> DEPS ... [ENVIRONMENT VAR=value ...])
# One test executable per target; CTest learns its cases when it runs them.
# ENVIRONMENT is set for every case (for example the software OpenGL driver).
#
# QVX_TEST_SOURCES_MATCHING (a regular expression; empty: every source) keeps only the
# test sources whose text matches it: the thread-sanitizer tree builds only the files that
# hold concurrency suites ("Concurrency,"), and each folder's main.cpp. A folder without such a file keeps all its sources
# (its program is configured, so that what the folder's CMake code adds to it holds, and
# only built when asked for).
set(QVX_TEST_SOURCES_MATCHING "" CACHE STRING "Build only the test sources whose text matches this expression")
function(qvx_add_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(QVX_TEST_SOURCES_MATCHING)
    set(matching "")
    foreach(source IN LISTS sources)
      file(STRINGS ${source} hits REGEX "${QVX_TEST_SOURCES_MATCHING}" LIMIT_COUNT 1)
      if(hits OR source MATCHES "/main\\.cpp$")
        list(APPEND matching ${source})
      endif()
    endforeach()
    if(matching)
      set(sources ${matching})
    endif()
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${QVX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qvx_test_support GTest::gmock)
  qvx_link_counting_allocator(${name} ${ARG_DIR} ${sources})
  qvx_test_optimization(${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QVX_UNITY_BATCH_PROGRAM})
  set(properties LABELS ${name})
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# qvx_database_tool(<module>): a library the program loads at run time from
# "tools/database" beside its executable (dlopen). It is built into
# tools/database of the build folder; the folders of the program, the tests and
# the benchmarks see it through a link "tools" to that folder.
function(qvx_database_tool name)
  set_target_properties(${name} PROPERTIES PREFIX lib LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools/database
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  foreach(folder apps tests bench fuzz)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
    if(NOT EXISTS ${CMAKE_BINARY_DIR}/${folder}/tools)
      file(CREATE_LINK ../tools ${CMAKE_BINARY_DIR}/${folder}/tools SYMBOLIC)
    endif()
  endforeach()
endfunction()

# Unity builds whose generated files include the sources by paths relative to
# themselves. CMake writes absolute paths into its unity files, so that two
# clones (or worktrees) of the repository never share a compiler-cache entry
# for them; with relative paths, and ccache's base directory set to the clone
# (scripts/build), a clone in another folder builds from the cache. Run once at
# the end of the top-level configuration over every target with UNITY_BUILD on.
# Targets that Qt's code generators scan (AUTOMOC, AUTOUIC) keep CMake's own
# unity build, as do sources with properties of their own.
function(qvx_relocatable_unity_target target)
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(type ${target} TYPE)
  if(NOT unity OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
    return()
  endif()
  get_target_property(automoc ${target} AUTOMOC)
  get_target_property(autouic ${target} AUTOUIC)
  if(automoc OR autouic)
    return()
  endif()
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT batch)
    set(batch 8)
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(kept "")
  set(unified "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      list(APPEND kept "${source}")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    set(own "")
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
                     INCLUDE_DIRECTORIES HEADER_FILE_ONLY GENERATED)
      get_source_file_property(value "${absolute}" TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own TRUE)
      endif()
    endforeach()
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${absolute}" NORMALIZE inside)
    if(absolute MATCHES "\\.(cpp|cc|cxx)$" AND NOT own AND inside)
      list(APPEND unified "${absolute}")
    else()
      list(APPEND kept "${source}")
    endif()
  endforeach()
  if(NOT unified)
    return()
  endif()
  set(unity_dir "${CMAKE_BINARY_DIR}/unity/${target}")
  list(LENGTH unified count)
  set(index 0)
  set(start 0)
  while(start LESS count)
    set(text "/* Generated: one compilation of these sources. */\n")
    math(EXPR stop "${start} + ${batch} - 1")
    if(stop GREATER_EQUAL count)
      math(EXPR stop "${count} - 1")
    endif()
    foreach(i RANGE ${start} ${stop})
      list(GET unified ${i} absolute)
      file(RELATIVE_PATH relative "${unity_dir}" "${absolute}")
      string(APPEND text "#include \"${relative}\"\n")
    endforeach()
    set(unity_file "${unity_dir}/unity_${index}.cxx")
    file(CONFIGURE OUTPUT "${unity_file}" CONTENT "${text}" @ONLY)
    list(APPEND kept "${unity_file}")
    math(EXPR index "${index} + 1")
    math(EXPR start "${stop} + 1")
  endwhile()
  set_property(TARGET ${target} PROPERTY SOURCES "${kept}")
  set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
endfunction()

function(qvx_relocatable_unity_directory dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    qvx_relocatable_unity_target(${target})
  endforeach()
  get_property(subdirectories DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    qvx_relocatable_unity_directory("${subdirectory}")
  endforeach()
endfunction()

function(qvx_relocatable_unity_all)
  qvx_relocatable_unity_directory("${PROJECT_SOURCE_DIR}")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qvx_relocatable_unity_all)

# The window tests' X server: a private Xvfb per test program (tests/support/xvfb-run-private), which picks a
# free display itself, so that the many window tests CTest starts at once never race for a display number.
# Empty where Xvfb or xauth is missing: those tests are then not added.
find_program(QVX_XVFB_SERVER Xvfb)
find_program(QVX_XAUTH xauth)
if(QVX_XVFB_SERVER AND QVX_XAUTH)
  set(QVX_XVFB_RUN ${PROJECT_SOURCE_DIR}/tests/support/xvfb-run-private)
else()
  set(QVX_XVFB_RUN "")
endif()
