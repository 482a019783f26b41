# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which GoogleTest needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libjpeg-turbo built for this target by tools/setup.sh lives in the project's cache.
if(DEFINED ENV{PRISMORA_CACHE})
  set(PRISMORA_DEPS "$ENV{PRISMORA_CACHE}/mingw64-libjpeg-turbo")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(PRISMORA_DEPS "$ENV{XDG_CACHE_HOME}/prismora/mingw64-libjpeg-turbo")
else()
  set(PRISMORA_DEPS "$ENV{HOME}/.cache/prismora/mingw64-libjpeg-turbo")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${PRISMORA_DEPS}")

# Windows test programs run under Wine, with the address-space layout of the process not
# randomised (setarch -R). Debian's Wine 8 has no preloader to reserve the addresses Windows
# keeps for itself, so now and then (about one start in 4,000 here) a randomised layout has
# already taken the address of the shared user data, and Wine ends at once, with status 1 and
# only "failed to map the shared user data: c0000018" (shown when err messages are on).
find_program(PRISMORA_WINE NAMES wine wine64)
find_program(PRISMORA_SETARCH NAMES setarch)
if(PRISMORA_WINE AND PRISMORA_SETARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${PRISMORA_SETARCH};-R;${PRISMORA_WINE}")
elseif(PRISMORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${PRISMORA_WINE}")
endif()
