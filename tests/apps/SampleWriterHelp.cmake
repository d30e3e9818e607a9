# The sample writer's help goes to standard output and ends successfully, and
# says what the box's and the strip's numbers count; a wrong argument goes to
# standard error and ends with 2.
#   cmake -DWRITER=<write-sample-project> -P SampleWriterHelp.cmake
function(run_writer expected_result)
  execute_process(COMMAND "${WRITER}" ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL expected_result)
    message(FATAL_ERROR "write-sample-project ${ARGN} ended with ${result}, not ${expected_result}:\n${output}${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

foreach(key --help -h)
  run_writer(0 ${key})
  if(NOT errors STREQUAL "")
    message(FATAL_ERROR "write-sample-project ${key} wrote to standard error:\n${errors}")
  endif()
  foreach(pattern "^usage: write-sample-project \\[options\\] FOLDER\n" "cube of 1 m holding six tetrahedra"
                  "box of N x N x N m with 6 N\\^3" "\\(2N \\+ 1\\)\\^3 nodes" "two per cell of 1 m x 1 m"
                  "--form=both \\| database \\| files")
    if(NOT output MATCHES "${pattern}")
      message(FATAL_ERROR "write-sample-project ${key} does not say \"${pattern}\":\n${output}")
    endif()
  endforeach()
endforeach()

foreach(arguments "--frobnicate;folder" "--box=0;folder" "--pile=1,1;folder" "--pile=-1,0,1;folder" "--materials=0;folder"
                  "--prescribed-displacements;--form=database;folder" "")
  run_writer(2 ${arguments})
  if(NOT output STREQUAL "" OR NOT errors MATCHES "^write-sample-project: .*\nusage: ")
    message(FATAL_ERROR "write-sample-project ${arguments}: a wrong argument belongs on standard error:\n"
                        "out: ${output}\nerr: ${errors}")
  endif()
endforeach()

# A pile that does not fit in the box is refused before anything is written.
set(pile_folder "${CMAKE_CURRENT_BINARY_DIR}/sample_writer_pile")
file(REMOVE_RECURSE "${pile_folder}")
run_writer(1 --only=box --box=2 --pile=1,0,2 "${pile_folder}")
if(NOT errors MATCHES "the pile's cells lie outside the box" OR EXISTS "${pile_folder}/box.q3d")
  message(FATAL_ERROR "write-sample-project: a pile outside the box was not refused:\n${output}${errors}")
endif()

# A box of many materials holds no pile and at most one material per element: refused before anything is written.
foreach(arguments "--pile=0,0,1;--materials=2" "--materials=49")
  file(REMOVE_RECURSE "${pile_folder}")
  run_writer(1 --only=box --box=2 ${arguments} "${pile_folder}")
  if(NOT errors MATCHES "many materials holds no pile|at most one per element" OR EXISTS "${pile_folder}/box.q3d")
    message(FATAL_ERROR "write-sample-project ${arguments}: a box it cannot give materials was not refused:\n"
                        "${output}${errors}")
  endif()
endforeach()
