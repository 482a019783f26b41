# Run at every build (cmake -P): writes the header that names the commit the program is
# built from, "1.0.0+g1a2b3c4", with "-dirty" when tracked files have uncommitted changes;
# the bare version outside a git checkout. The file is rewritten only when its text
# changes, so an unchanged commit rebuilds nothing.
#   -DSOURCE_DIR=<checkout> -DVERSION=<x.y.z> -DOUTPUT=<header>
find_package(Git QUIET)
set(product "${VERSION}")
if(GIT_EXECUTABLE)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND commit)
    set(product "${VERSION}+g${commit}")
    # Untracked files (build trees, notes) do not make a build dirty; changed tracked files do.
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain
                            --untracked-files=no
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR changes)
      string(APPEND product "-dirty")
    endif()
  endif()
endif()
set(text "// Generated at build time: the version and the commit it was built from.\n#define PRISMORA_PRODUCT_VERSION_TEXT \"${product}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
