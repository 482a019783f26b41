// The GLES 2 table through eglGetProcAddress. The layer defines the GL 1.1 names itself, so
// it never links libGLESv2, whose functions of the same names would clash with them: every
// GLES 2 function is looked up by name instead.
#include "gl11/gles2_api_egl.h"

#include <EGL/egl.h>

namespace gl11 {
namespace {

template <class Function> void bind(Function*& slot, const char* name)
{
    slot = reinterpret_cast<Function*>(eglGetProcAddress(name));
}

}  // namespace

const Gles2Api& eglGles2Api()
{
    static const Gles2Api api = [] {
        Gles2Api table{};
#define PRISMORA_BIND_EGL(field, name) bind(table.field, "gl" #name);
        PRISMORA_GLES2_ENTRY_POINTS(PRISMORA_BIND_EGL)
#undef PRISMORA_BIND_EGL
        return table;
    }();
    return api;
}

bool complete(const Gles2Api& api)
{
    bool all = true;
#define PRISMORA_CHECK_ENTRY(field, name) all = all && api.field != nullptr;
    PRISMORA_GLES2_ENTRY_POINTS(PRISMORA_CHECK_ENTRY)
#undef PRISMORA_CHECK_ENTRY
    return all;
}

}  // namespace gl11
