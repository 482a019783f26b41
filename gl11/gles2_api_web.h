// The GLES 2 table over WebGL, through emscripten's GLES 2 binding.
#pragma once

#include "gl11/gles2_api.h"

namespace gl11 {

const Gles2Api& webGles2Api();

}  // namespace gl11
