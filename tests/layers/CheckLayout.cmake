# The layout check on a small tree: a tree whose folders are all described passes; a test folder left out
# of the tests page, a layer folder without its row, rows against the table's order, a subfolder no page
# names and a link to a missing page each fail with their own message. Then the repository itself passes.
# Run with -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder>.

set(tree ${WORK_DIR}/tree)

function(write path text)
  file(WRITE ${tree}/${path} "${text}\n")
endfunction()

function(check root expected_result)
  execute_process(COMMAND git add -A WORKING_DIRECTORY ${tree} RESULT_VARIABLE added OUTPUT_QUIET)
  if(NOT added EQUAL 0)
    message(FATAL_ERROR "git add in the scratch tree failed")
  endif()
  execute_process(COMMAND ${SOURCE_DIR}/scripts/check-layout --root ${root}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL expected_result)
    message(FATAL_ERROR "check-layout gave ${result}, expected ${expected_result}:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_reported)
  foreach(expected ${ARGN})
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "check-layout did not report \"${expected}\":\n${output}")
    endif()
  endforeach()
endfunction()

set(rows "| folder | what | page |\n|---|---|---|\n")
set(runtime_row "| `runtime/` | texts | [core](layout/core.md) |\n")
set(core_row "| `core/` | tools | [core](layout/core.md) |\n")

file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree})
execute_process(COMMAND git init -q WORKING_DIRECTORY ${tree} RESULT_VARIABLE initialised)
if(NOT initialised EQUAL 0)
  message(FATAL_ERROR "git init in ${tree} failed")
endif()
write(scripts/layers "runtime runtime\ncore core\ntests/core core\ntests/runtime runtime")
write(runtime/Text.h "#pragma once")
write(core/Tool.h "#pragma once")
write(core/parts/Part.h "#pragma once")
write(tests/core/ToolTest.cpp "")
write(tests/runtime/TextTest.cpp "")
write(docs/layout.md "${rows}${runtime_row}${core_row}")
write(docs/layout/core.md "`core/parts/`: the parts.")
write(docs/layout/tests.md "| `tests/core/` | test_core |\n| `tests/runtime/` | test_runtime |")
check(${tree} 0)

# A test folder left out of the tests page.
write(docs/layout/tests.md "| `tests/core/` | test_core |")
check(${tree} 1)
expect_reported("tests/runtime/: a folder of the layer table that docs/layout/tests.md does not name"
  "tests/runtime/: holds sources, and neither docs/layout.md nor a page under docs/layout/ names it")
write(docs/layout/tests.md "| `tests/core/` | test_core |\n| `tests/runtime/` | test_runtime |")

# Rows against the table's order, a layer folder without its row, a subfolder no page names, a missing page.
write(docs/layout.md "${rows}${core_row}${runtime_row}")
check(${tree} 1)
expect_reported("docs/layout.md names core/ before runtime/, against the layer table's order")
write(docs/layout.md "${rows}${runtime_row}")
write(docs/layout/core.md "`core/` and `core/parts/`: the core.")
check(${tree} 1)
expect_reported("core/: a folder of the layer table without its row in docs/layout.md")
write(docs/layout/core.md "The core.")
write(docs/layout.md "${rows}${runtime_row}${core_row}| `model/` | model | [model](layout/model.md) |\n")
check(${tree} 1)
expect_reported("core/parts/: holds sources, and neither docs/layout.md nor a page under docs/layout/ names it"
  "docs/layout.md links to docs/layout/model.md, which does not exist")

# The repository's own folders are all described.
check(${SOURCE_DIR} 0)
