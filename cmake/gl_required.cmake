# Writes the list of the GL and GLU functions that the saver's objects call, from the
# objects themselves: every symbol they leave undefined (a call through "__imp_NAME", or to
# NAME) that OPENGL32.dll or GLU32.dll exports. The saver checks at start that each was bound.
#
#   cmake -DNM=... -DINPUTS="a.a;b.a" -DOPENGL_INC=... -DGLU_INC=... -DOUTPUT=... -P gl_required.cmake
cmake_minimum_required(VERSION 3.25)

function(exports_of inc out)
  file(STRINGS "${inc}" lines REGEX "^SYSTEM_EXPORT\\(")
  list(TRANSFORM lines REPLACE "^SYSTEM_EXPORT\\(([A-Za-z0-9_]+)\\)$" "\\1")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

exports_of("${OPENGL_INC}" opengl)
exports_of("${GLU_INC}" glu)

set(called "")
foreach(input IN LISTS INPUTS)
  execute_process(COMMAND ${NM} -u "${input}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "U (__imp_)?[A-Za-z0-9_]+" undefined "${symbols}")
  foreach(entry IN LISTS undefined)
    string(REGEX REPLACE "^U (__imp_)?" "" name "${entry}")
    list(APPEND called "${name}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES called)
list(SORT called)

set(rows "")
foreach(name IN LISTS called)
  if(name IN_LIST opengl)
    string(APPEND rows "    {\"OPENGL32.dll\", \"${name}\"},\n")
  elseif(name IN_LIST glu)
    string(APPEND rows "    {\"GLU32.dll\", \"${name}\"},\n")
  endif()
endforeach()
if(NOT rows)
  message(FATAL_ERROR "No GL or GLU function is called by ${INPUTS}")
endif()

set(content "// Generated from the saver's objects: the GL and GLU functions it calls.
#include \"win32/shell_win32.h\"

const platform::GlFunction requiredGlFunctions[] = {
${rows}};
const std::size_t requiredGlFunctionCount =
    sizeof(requiredGlFunctions) / sizeof(requiredGlFunctions[0]);
")
file(WRITE "${OUTPUT}.new" "${content}")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
