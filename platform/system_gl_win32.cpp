// Binding the GL and GLU functions to the system's libraries at run time.
//
// Every function of OPENGL32.dll and GLU32.dll (the lists are generated from the
// toolchain's import libraries) gets what an import library would give it: a slot
// "__imp_NAME", through which calls to a function declared dllimport go, and a function
// "NAME" that jumps through the slot. The slots start at prismoraUnboundGlFunction; bindSystemGl
// fills them. A jump passes every argument on untouched, whatever the function's signature.
#include "platform/system_gl_win32.h"

#include <windows.h>

#include <cstring>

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

template <size_t count> bool bind(const char* fileName, const Binding (&functions)[count])
{
    HMODULE library = platform::loadSystemLibrary(fileName);
    if (!library)
        return false;
    for (const Binding& function : functions)
        if (FARPROC address = GetProcAddress(library, function.name))
            *function.slot = reinterpret_cast<void*>(address);
    return true;
}

template <size_t count> const Binding* find(const char* name, const Binding (&functions)[count])
{
    for (const Binding& function : functions)
        if (!std::strcmp(function.name, name))
            return &function;
    return nullptr;
}

bool bound(const platform::GlFunction& required)
{
    const Binding* binding = !std::strcmp(required.library, "GLU32.dll")
                                 ? find(required.name, gluFunctions)
                                 : find(required.name, openglFunctions);
    return binding && *binding->slot != reinterpret_cast<void*>(prismoraUnboundGlFunction);
}

std::string cannotLoad(const char* fileName)
{
    return std::string("LoadLibrary() failed:  Cannot load ") + fileName +
           " from the system folder.";
}

}  // namespace

namespace platform {

std::string bindSystemGl(const GlFunction* required, std::size_t requiredCount)
{
    // OPENGL32.dll first: GLU32.dll imports it, and so finds it already loaded.
    if (!bind("OPENGL32.dll", openglFunctions))
        return cannotLoad("OPENGL32.dll");
    if (!bind("GLU32.dll", gluFunctions))
        return cannotLoad("GLU32.dll");
    for (std::size_t i = 0; i < requiredCount; ++i)
        if (!bound(required[i]))
            return std::string("GetProcAddress() failed:  ") + required[i].library + " lacks " +
                   required[i].name + ".";
    return {};
}

}  // namespace platform
