# Export lists of Windows system libraries, read from the toolchain's own import libraries,
# so that a generated module-definition file names every function such a library offers.

# prismora_system_exports(library out_names): the functions that the toolchain's import
# library for `library` (e.g. opengl32) imports, sorted.
function(prismora_system_exports library out_names)
  unset(import_library)
  find_library(import_library NAMES ${library} REQUIRED NO_CACHE)
  execute_process(COMMAND ${CMAKE_NM} -g --defined-only "${import_library}"
                  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  # Each imported function has its import slot "__imp_NAME" (nm type I).
  string(REGEX MATCHALL "[ \t]I __imp_[A-Za-z0-9_]+" slots "${symbols}")
  set(names "")
  foreach(slot IN LISTS slots)
    string(REGEX REPLACE "^[ \t]I __imp_" "" name "${slot}")
    list(APPEND names "${name}")
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  if(NOT names)
    message(FATAL_ERROR "No functions found in ${import_library}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${import_library}")
  set(${out_names} "${names}" PARENT_SCOPE)
endfunction()

# prismora_write_if_changed(path content): writes the file only when its content differs, so
# that a new configure run rebuilds nothing that depends on it.
function(prismora_write_if_changed path content)
  file(WRITE "${path}.new" "${content}")
  configure_file("${path}.new" "${path}" COPYONLY)
  file(REMOVE "${path}.new")
endfunction()

# prismora_system_exports_inc(library out_inc): out_inc, one line SYSTEM_EXPORT(NAME) for
# each function of `library`, to be included where a macro SYSTEM_EXPORT is defined.
function(prismora_system_exports_inc library out_inc)
  prismora_system_exports(${library} names)
  list(TRANSFORM names PREPEND "SYSTEM_EXPORT(")
  list(TRANSFORM names APPEND ")")
  list(JOIN names "\n" lines)
  prismora_write_if_changed("${out_inc}" "${lines}\n")
endfunction()

# prismora_system_def(library dll out_def): out_def, the module-definition file of dll (its
# name as the import library spells it, e.g. OPENGL32.dll) exporting every function of
# `library`.
function(prismora_system_def library dll out_def)
  prismora_system_exports(${library} names)
  list(JOIN names "\n  " lines)
  prismora_write_if_changed("${out_def}" "LIBRARY ${dll}\nEXPORTS\n  ${lines}\n")
endfunction()
