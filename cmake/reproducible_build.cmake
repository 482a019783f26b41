# The Windows build is reproducible: the same commit gives the same prismora.scr, byte for
# byte, in whatever folder it is built and whenever.
#
# - Paths: the compiler records the paths of sources and generated files it compiles
#   (__FILE__, debug information). They are recorded relative to the source tree ("./...")
#   and the build tree ("build/..."); the build tree's map comes last, so it wins for a build
#   tree inside the source tree.
# - Time: ld writes a time stamp into the PE file header. Without instructions binutils'
#   PE linker writes the current time; with --insert-timestamp (its default, named here so
#   that it stays so) it writes $SOURCE_DATE_EPOCH when that is set (--no-insert-timestamp
#   would write 0). The linker therefore runs through cmake/commit_time_link.sh, which sets
#   SOURCE_DATE_EPOCH to the time of the last commit unless the caller has set it. windres
#   writes 0 into every time field of the resource directory, so resources need nothing.
# (windres takes no such option.)
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>")
add_link_options(-Wl,--insert-timestamp)

# prismora_commit_time_link(target): the target's link stamps the time of the last commit.
function(prismora_commit_time_link target)
  set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER
    "sh;${CMAKE_SOURCE_DIR}/cmake/commit_time_link.sh;${CMAKE_SOURCE_DIR}")
endfunction()
