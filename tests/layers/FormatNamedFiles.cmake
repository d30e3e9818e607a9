# scripts/format with files named lays out the C++ sources among them and refuses any other file before
# touching anything: a Markdown page named by mistake once came back laid out as C++.
# Run with -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder>.

set(tree ${WORK_DIR}/tree)
file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree}/scripts ${tree}/docs)
file(COPY ${SOURCE_DIR}/scripts/format DESTINATION ${tree}/scripts)
file(COPY ${SOURCE_DIR}/.clang-format DESTINATION ${tree})

set(page "# A page\n\n- A list item that runs on,\n  across two lines (with brackets).\n")
set(source "int  f( int a ){return a;}\n")

function(reset)
  file(WRITE ${tree}/docs/page.md "${page}")
  file(WRITE ${tree}/a.cpp "${source}")
endfunction()

function(run expected_result)
  execute_process(COMMAND ${tree}/scripts/format ${ARGN} WORKING_DIRECTORY ${tree}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL expected_result)
    message(FATAL_ERROR "scripts/format ${ARGN} gave ${result}, expected ${expected_result}:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_unchanged)
  file(READ ${tree}/docs/page.md now_page)
  file(READ ${tree}/a.cpp now_source)
  if(NOT now_page STREQUAL page OR NOT now_source STREQUAL source)
    message(FATAL_ERROR "a refused run changed a file:\n${now_page}\n${now_source}")
  endif()
endfunction()

# A Markdown page alone, and a page named beside a source: refused, nothing changed, the file named.
reset()
run(2 docs/page.md)
expect_unchanged()
string(FIND "${output}" "docs/page.md is not a C++ source" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the refusal does not name the file:\n${output}")
endif()
run(2 a.cpp docs/page.md)
expect_unchanged()

# A source alone is laid out.
reset()
run(0 a.cpp)
file(READ ${tree}/a.cpp formatted)
if(formatted STREQUAL source)
  message(FATAL_ERROR "the named source was not laid out")
endif()
