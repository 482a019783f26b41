// Binding the GL and GLU functions to the system's libraries at run time.
//
// Every function of OPENGL32.dll and GLU32.dll (the lists are generated from the
// toolchain's import libraries) gets what an import library would give it: a slot
// "__imp_NAME", through which calls to a function declared dllimport go, and a function
// "NAME" that jumps through the slot. The slots start at prismoraUnboundGlFunction; bindSystemGl
// fills them. A jump passes every argument on untouched, whatever the function's signature.
#include "platform/system_gl_win32.h"

#include <windows.h>

#include "platform/system_library_win32.h"

extern "C" INT_PTR prismoraUnboundGlFunction() { return 0; }

#define SYSTEM_EXPORT(name)                                                                        \
    extern "C" void* __imp_##name;                                                                 \
    asm(".text\n.globl " #name "\n" #name ":\n  jmp *__imp_" #name "(%rip)\n"                      \
        ".data\n.globl __imp_" #name "\n.p2align 3\n__imp_" #name                                  \
        ":\n  .quad prismoraUnboundGlFunction\n.text\n");
#include "glu32_exports.inc"
#include "opengl32_exports.inc"
#undef SYSTEM_EXPORT

namespace {

struct Binding {
    const char* name;
    void** slot;
};

#define SYSTEM_EXPORT(name) {#name, &__imp_##name},
const Binding openglFunctions[] = {
#include "opengl32_exports.inc"
};
const Binding gluFunctions[] = {
#include "glu32_exports.inc"
};
#undef SYSTEM_EXPORT

template <size_t count> void bind(const char* fileName, const Binding (&functions)[count])
{
    HMODULE library = platform::loadSystemLibrary(fileName);
    if (!library)
        return;
    for (const Binding& function : functions)
        if (FARPROC address = GetProcAddress(library, function.name))
            *function.slot = reinterpret_cast<void*>(address);
}

}  // namespace

namespace platform {

void bindSystemGl()
{
    // OPENGL32.dll first: GLU32.dll imports it, and so finds it already loaded.
    bind("OPENGL32.dll", openglFunctions);
    bind("GLU32.dll", gluFunctions);
}

}  // namespace platform
