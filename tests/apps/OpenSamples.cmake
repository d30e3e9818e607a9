# Writes the sample projects with write-sample-project and opens both with the
# program (named ResultViewer3D, the 3D edition's name, which opens 2D projects
# too) on the file route and on the database route, as scripts/run does, without
# a display: it describes both and writes their first pictures into the current
# folder.
#   cmake -DPROGRAM=<ResultViewer3D> -DWRITER=<write-sample-project> -DWORK_DIR=<folder>
#         -P OpenSamples.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(COMMAND "${WRITER}" --box=2 --strip=8 "${WORK_DIR}/samples"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${WRITER} ended with ${result}:\n${output}${errors}")
endif()

set(program "${PROGRAM}")
  foreach(route files database)
    set(arguments "${WORK_DIR}/samples/box.q3d" "${WORK_DIR}/samples/strip.q2dx")
    if(route STREQUAL "database")
      list(APPEND arguments --ENABLE_NDM)
    endif()
    file(REMOVE "${WORK_DIR}/box.png" "${WORK_DIR}/strip.png")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY "${program}" ${arguments}
      WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${program} ${arguments} ended with ${result}:\n${output}${errors}")
    endif()
    # Numbers are written with the user's decimal separator; both routes give the values.
    foreach(pattern "box.q3d" "strip.q2dx" "kind: 3D, [^\n]*; route: ${route}" "kind: 2D, [^\n]*; route: ${route}"
                    "2 Phase_2: steps 3 to 5" "step shown: 5 \\(phase 2 Phase_2\\)"
                    "kind: 3D[^\n]*\n.*\\|u\\| max: [0-9.,e-]+ m at node [0-9]+.*kind: 2D[^\n]*\n.*\\|u\\| max: [0-9.,e-]+ m at node [0-9]+"
                    "σ'zz: [0-9.,e-]+ to [0-9.,e-]+ kN/m²")
      if(NOT output MATCHES "${pattern}")
        message(FATAL_ERROR "the ${route} route's output does not match \"${pattern}\":\n${output}${errors}")
      endif()
    endforeach()
    foreach(project box strip)
      if(NOT output MATCHES "No display: wrote the first picture of ${project}\\.q[23]dx? to ${WORK_DIR}/${project}\\.png"
         OR NOT EXISTS "${WORK_DIR}/${project}.png")
        message(FATAL_ERROR "the ${route} route wrote no picture of ${project}:\n${output}${errors}")
      endif()
    endforeach()
  endforeach()

