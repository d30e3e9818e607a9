# Writes the sample projects with write-sample-project and opens both with the
# program (named ResultViewer3D, the 3D edition's name, which opens 2D projects
# too) on the file route and on the database route, as scripts/run does.
#   cmake -DPROGRAM=<ResultViewer3D> -DWRITER=<write-sample-project> -DWORK_DIR=<folder> -P OpenSamples.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(COMMAND "${WRITER}" --box=2 --strip=8 "${WORK_DIR}/samples"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${WRITER} ended with ${result}:\n${output}${errors}")
endif()

foreach(route files database)
  set(arguments "${WORK_DIR}/samples/box.q3d" "${WORK_DIR}/samples/strip.q2dx")
  if(route STREQUAL "database")
    list(APPEND arguments --ENABLE_NDM)
  endif()
  execute_process(COMMAND "${PROGRAM}" ${arguments} WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${arguments} ended with ${result}:\n${output}${errors}")
  endif()
  # Numbers are written with the user's decimal separator.
  foreach(pattern "box.q3d" "strip.q2dx" "kind: 3D, [^\n]*; route: ${route}" "kind: 2D, [^\n]*; route: ${route}"
                  "2 Phase_2: steps 3 to 5" "step shown: 5 \\(phase 2 Phase_2\\)" "\\|u\\| max: [0-9.,e-]+ m at node [0-9]+")
    if(NOT output MATCHES "${pattern}")
      message(FATAL_ERROR "the ${route} route's output does not match \"${pattern}\":\n${output}${errors}")
    endif()
  endforeach()
endforeach()
