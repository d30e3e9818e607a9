# Runs the program with --picture on the sample box and checks its messages, its
# exit codes and the file: written where the key says, and refused, leaving no picture, for
# a folder that does not exist, a missing or corrupt project and an EGL driver
# that cannot be loaded.
#   cmake -DPROGRAM=<ResultViewer3D> -DWRITER=<write-sample-project> -DWORK_DIR=<folder>
#         -P FirstPicture.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${WRITER}" --box=2 --only=box "${WORK_DIR}/samples"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${WRITER} ended with ${result}:\n${output}${errors}")
endif()
set(box "${WORK_DIR}/samples/box.q3d")

# Runs the program without a display (or with the one named by DISPLAY_NAME);
# sets result and text (its output and errors).
function(run_program)
  set(environment --unset=DISPLAY --unset=WAYLAND_DISPLAY)
  if(DISPLAY_NAME)
    list(APPEND environment DISPLAY=${DISPLAY_NAME})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${EXTRA_ENVIRONMENT} "${PROGRAM}" ${ARGN}
    WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_errors)
  set(result "${run_result}" PARENT_SCOPE)
  set(text "${run_output}${run_errors}" PARENT_SCOPE)
endfunction()

# A run that fails, says AMESSAGE (a regular expression) and leaves no picture at APICTURE.
function(expect_refusal picture pattern)
  run_program(${ARGN})
  if(result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} ended successfully:\n${text}")
  endif()
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${PROGRAM} ${ARGN} does not say \"${pattern}\":\n${text}")
  endif()
  if(EXISTS "${picture}")
    message(FATAL_ERROR "${PROGRAM} ${ARGN} left ${picture}")
  endif()
endfunction()

expect_refusal("${WORK_DIR}/missing/box.png" "folder of the picture does not exist: ${WORK_DIR}/missing"
  "--picture=${WORK_DIR}/missing/box.png" "${box}")
expect_refusal("${WORK_DIR}/none.png" "the project file ${WORK_DIR}/none.q3d does not exist"
  "--picture=${WORK_DIR}/none.png" "${WORK_DIR}/none.q3d")
expect_refusal("${WORK_DIR}/key.png" "--picture needs a file name" --picture "${box}")
set(EXTRA_ENVIRONMENT "__EGL_VENDOR_LIBRARY_FILENAMES=${WORK_DIR}/no-vendor.json")
expect_refusal("${WORK_DIR}/egl.png" "No usable OpenGL driver for the picture: the EGL driver of ${WORK_DIR}/no-vendor.json"
  "--picture=${WORK_DIR}/egl.png" "${box}")
unset(EXTRA_ENVIRONMENT)

# A copy of the box whose mesh file is not one.
file(COPY "${WORK_DIR}/samples/box.q3d" "${WORK_DIR}/samples/box.q3dat" DESTINATION "${WORK_DIR}/corrupt")
file(WRITE "${WORK_DIR}/corrupt/box.q3dat/data.zms" "not a mesh file")
expect_refusal("${WORK_DIR}/corrupt.png" "data\\.zms" "--picture=${WORK_DIR}/corrupt.png" "${WORK_DIR}/corrupt/box.q3d")

# Without a display, and with one.
foreach(display "" ":99")
  set(DISPLAY_NAME "${display}")
  file(REMOVE "${WORK_DIR}/box.png")
  run_program(--picture=box.png "${box}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --picture=box.png ended with ${result}:\n${text}")
  endif()
  # The file named is written with a display or without.
  set(expected "\nWrote the first picture of box.q3d to ${WORK_DIR}/box.png\n")
  string(FIND "${text}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${PROGRAM} --picture=box.png does not say \"${expected}\":\n${text}")
  endif()
  file(READ "${WORK_DIR}/box.png" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${WORK_DIR}/box.png is no PNG file (${signature})")
  endif()
endforeach()

# Without a display and without the key: "<project name>.png" in the current folder.
set(DISPLAY_NAME "")
file(REMOVE "${WORK_DIR}/box.png")
run_program("${box}")
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/box.png")
  message(FATAL_ERROR "${PROGRAM} ${box} without a display wrote no box.png (${result}):\n${text}")
endif()

# The picture loads no library it does not call: FFmpeg's (for films) and libcurl (for outgoing requests), with
# the hundred libraries they load in turn, are loaded by their first use.
set(EXTRA_ENVIRONMENT LD_DEBUG=files)
file(REMOVE "${WORK_DIR}/box.png")
run_program(--picture=box.png "${box}")
unset(EXTRA_ENVIRONMENT)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/box.png")
  message(FATAL_ERROR "${PROGRAM} --picture=box.png with LD_DEBUG=files wrote no box.png (${result})")
endif()
if(NOT text MATCHES "file=libQt6Core")
  message(FATAL_ERROR "LD_DEBUG=files names no library the program loads:\n${text}")
endif()
foreach(library libavcodec libavformat libswscale libavutil libcurl)
  if(text MATCHES "file=${library}\\.so")
    message(FATAL_ERROR "${PROGRAM} --picture=box.png loads ${library}")
  endif()
endforeach()
