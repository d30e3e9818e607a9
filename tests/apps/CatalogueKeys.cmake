# Runs the program with the catalogue keys, in both spellings, and checks that it
# writes both catalogues and ends successfully.
#   cmake -DPROGRAM=<ResultViewer3D> -DWORK_DIR=<folder> -P CatalogueKeys.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run_program)
  execute_process(COMMAND "${PROGRAM}" ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} ended with ${result}:\n${output}${errors}")
  endif()
endfunction()

function(expect_catalogue name pattern)
  if(NOT EXISTS "${WORK_DIR}/${name}")
    message(FATAL_ERROR "${name} was not written")
  endif()
  file(READ "${WORK_DIR}/${name}" head LIMIT 3 HEX)
  if(NOT head STREQUAL "efbbbf")
    message(FATAL_ERROR "${name} does not start with the UTF-8 byte-order mark (${head})")
  endif()
  # Lines end with CR LF (file(READ) drops the CR, so look at the bytes).
  file(READ "${WORK_DIR}/${name}" bytes HEX)
  if(bytes MATCHES "0a" AND NOT bytes MATCHES "0d0a")
    message(FATAL_ERROR "${name} has lines that do not end with CR LF")
  endif()
  file(READ "${WORK_DIR}/${name}" text)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${name} does not match \"${pattern}\":\n${text}")
  endif()
endfunction()

# The file as the key's value.
run_program(--savecommands=commands.txt --saveobjects=objects.txt)
# The accessors of the base objects with their commands in order.
expect_catalogue(commands.txt
  "[0-9]+\\. QvxObjectAccessor\n  1\\. echo \\(\\)\n[^\n]*\n\n  2\\. __dump \\(\\)\n.*  3\\. commands \\(cms\\)\n.*  4\\. rename \\(rn\\)\n.*  5\\. set \\(\\)\n.*  6\\. multiply \\(mul\\)\n.*  7\\. info \\(\\)\n.*[0-9]+\\. QvxObjectListAccessor\n")
expect_catalogue(objects.txt "[0-9]+\\. QvxObservableObject\n  1\\. Name \\(name\\)\n")
# The accessors of observable objects beside them, with the commands they add.
expect_catalogue(commands.txt
  "[0-9]+\\. QvxObservableObjectAccessor\n.*\\. __observers \\(.*\\. setproperties \\(sps\\)\n.*\\. getmetadata \\(gmd\\)\n.*\\. setmetadata \\(smd\\)\n")

# The file as the word after the key.
run_program(--SAVECOMMANDS commands2.txt --saveobjects objects2.txt)
expect_catalogue(commands2.txt "QvxObjectAccessor")
expect_catalogue(objects2.txt "QvxObservableObject")

# The classic soil set is a registered class only with legacy materials.
run_program(--USE_LEGACY_MATERIALS --saveobjects legacy.txt)
expect_catalogue(legacy.txt "[0-9]+\\. SoilMat\n  1\\. Name \\(name\\)\n")
# Without them "SoilMat" names the material framework's soil (its own properties
# end with Colour and Identification), never the classic set (MaterialName, ...).
file(READ "${WORK_DIR}/objects.txt" text)
if(text MATCHES "[0-9]+\\. SoilMat\n(  [0-9]+\\. [^\n]*\n)*  [0-9]+\\. MaterialName ")
  message(FATAL_ERROR "objects.txt lists the classic SoilMat without legacy materials")
endif()
if(NOT text MATCHES "[0-9]+\\. SoilMat\n(  [0-9]+\\. [^\n]*\n)*  [0-9]+\\. Identification ")
  message(FATAL_ERROR "objects.txt does not list the framework's SoilMat")
endif()

# A key without a file name is an error.
execute_process(COMMAND "${PROGRAM}" --saveobjects WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "--saveobjects without a file name ended successfully")
endif()
