# Builds for the browser (WebAssembly and WebGL) with Debian's emscripten: its own toolchain
# file, with the libjpeg-turbo that tools/setup.sh builds for this target in the project's
# cache, and node to run the test programs (the unit tables built for wasm).
find_program(PRISMORA_EMCC emcc REQUIRED)
get_filename_component(emcc_real "${PRISMORA_EMCC}" REALPATH)
if(EXISTS /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
else()
  get_filename_component(EMSCRIPTEN_ROOT_PATH "${emcc_real}" DIRECTORY)
endif()
include("${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")

if(DEFINED ENV{PRISMORA_CACHE})
  set(PRISMORA_DEPS "$ENV{PRISMORA_CACHE}/wasm-libjpeg-turbo")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(PRISMORA_DEPS "$ENV{XDG_CACHE_HOME}/prismora/wasm-libjpeg-turbo")
else()
  set(PRISMORA_DEPS "$ENV{HOME}/.cache/prismora/wasm-libjpeg-turbo")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${PRISMORA_DEPS}")

# emscripten's output for node runs in node 18 and 20 only without their experimental fetch,
# which it takes for a browser's.
find_program(PRISMORA_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PRISMORA_NODE};--no-experimental-fetch")

# emcc's own scripts run in node and need the node modules Debian keeps apart from node
# (acorn, for the JavaScript it writes): every compile and link is given them, whichever way
# the build is started.
if(EXISTS /usr/share/nodejs)
  foreach(step C_COMPILER CXX_COMPILER C_LINKER CXX_LINKER)
    set(CMAKE_${step}_LAUNCHER env NODE_PATH=/usr/share/nodejs)
  endforeach()
endif()
