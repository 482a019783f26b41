// The GLES 2 table in the browser: emscripten's WebGL binding offers every GLES 2 function
// under a second name, emscripten_gl..., so the layer can take the plain names for GL 1.1.
#include "gl11/gles2_api_web.h"

#include <type_traits>

#define PRISMORA_DECLARE_WEBGL(field, name)                                                        \
    extern "C" std::remove_pointer_t<decltype(gl11::Gles2Api::field)> emscripten_gl##name;
PRISMORA_GLES2_ENTRY_POINTS(PRISMORA_DECLARE_WEBGL)
#undef PRISMORA_DECLARE_WEBGL

namespace gl11 {

const Gles2Api& webGles2Api()
{
    static const Gles2Api api = [] {
        Gles2Api table{};
#define PRISMORA_BIND_WEBGL(field, name) table.field = emscripten_gl##name;
        PRISMORA_GLES2_ENTRY_POINTS(PRISMORA_BIND_WEBGL)
#undef PRISMORA_BIND_WEBGL
        return table;
    }();
    return api;
}

}  // namespace gl11
