// The GLES 2 table natively, from the EGL implementation of the context current when the
// layer draws (Mesa's on Linux).
#pragma once

#include "gl11/gles2_api.h"

namespace gl11 {

// Every entry through eglGetProcAddress, filled on the first call. An entry EGL does not
// know is left null; `complete` says whether there is none such.
const Gles2Api& eglGles2Api();
bool complete(const Gles2Api& api);

}  // namespace gl11
