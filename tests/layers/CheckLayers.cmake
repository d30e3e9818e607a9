# The layer check on a small tree: a clean tree passes; each kind of wrong include,
# and a folder missing from the table, fails with its own message.
# Run with -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder>.

function(write path text)
  file(WRITE ${WORK_DIR}/tree/${path} "${text}\n")
endfunction()

function(check expected_result)
  execute_process(
    COMMAND ${SOURCE_DIR}/scripts/check-layers --root ${WORK_DIR}/tree --table ${SOURCE_DIR}/scripts/layers
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL expected_result)
    message(FATAL_ERROR "check-layers gave ${result}, expected ${expected_result}:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR}/tree)
write(runtime/Text.h "#pragma once")
write(core/Tool.h "#pragma once\n#include \"runtime/Text.h\"\n#include <vector>")
write(objects/Object.h "#pragma once\n#include \"core/Tool.h\"")
write(objects/Object.cpp "#include \"Object.h\"\n#include \"outside/Library.h\"")
write(model/datamodel/Mesh.h "#pragma once\n#include \"model/Calc.h\"")
write(model/Calc.h "#pragma once\n#include \"platform/quadrix/Elements.h\"")
write(platform/quadrix/Elements.h "#pragma once\n#include \"platform/tabulon/Vocabulary.h\"")
write(platform/tabulon/Vocabulary.h "#pragma once")
write(geombridge/include/geombridge/Shape.h "#pragma once")
write(geombridge/src/Shape.cpp "#include \"geombridge/Shape.h\"")
write(tests/support/Scoped.h "#pragma once\n#include \"objects/Object.h\"")
write(tests/core/ToolTest.cpp "#include \"tests/support/Scoped.h\"\n#include \"../core/Helper.h\"\n#include \"core/Tool.h\"")
write(tests/core/Helper.h "#pragma once")
check(0)

write(runtime/Text.h "#pragma once\n#include \"core/Tool.h\"")
write(objects/Object.cpp "#include \"tests/support/Scoped.h\"")
write(model/Calc.h "#pragma once\n#include \"model/datamodel/Mesh.h\"")
write(platform/tabulon/Vocabulary.h "#pragma once\n#include \"platform/quadrix/Elements.h\"")
write(platform/quadrix/Elements.h "#pragma once\n#include \"runtime/Text.h\"")
write(geombridge/src/Shape.cpp "#include \"geombridge/Shape.h\"\n#include \"core/Tool.h\"")
write(tests/core/ToolTest.cpp "#include \"objects/Object.h\"")
write(platform/gl/Context.cpp "#include \"core/Tool.h\"")
write(platform/unlisted/Context.cpp "#include \"runtime/Text.h\"")
check(1)
foreach(expected
    "runtime/Text.h:2: includes core/Tool.h: layer runtime (runtime) may not include layer core (core)"
    "objects/Object.cpp:1: includes tests/support/Scoped.h: only tests/ may include files of tests/"
    "model/Calc.h:2: includes model/datamodel/Mesh.h: layer calcmodel (model) may not include layer datamodel"
    "platform/tabulon/Vocabulary.h:2: includes platform/quadrix/Elements.h: layer tabulon"
    "platform/quadrix/Elements.h:2: includes runtime/Text.h: layer quadrix"
    "geombridge/src/Shape.cpp:2: includes core/Tool.h: layer geombridge"
    "tests/core/ToolTest.cpp:1: includes objects/Object.h: layer core (tests/core) may not include layer objects"
    "platform/gl/Context.cpp:1: includes core/Tool.h: layer platform_gl (platform/gl) may not include layer core"
    "platform/unlisted/Context.cpp: its folder is not in the layer table")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check-layers did not report \"${expected}\":\n${output}")
  endif()
endforeach()
