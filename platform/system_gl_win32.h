// The GL and GLU functions of the Windows build come from the system's OPENGL32.dll and
// GLU32.dll, bound at run time (prismora_gl): neither is imported, so neither can be found
// in the program's folder or the current directory instead.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// A function the program calls, and the library that must offer it.
struct GlFunction {
    const char* library;  // "OPENGL32.dll" or "GLU32.dll"
    const char* name;
};

// Loads OPENGL32.dll and GLU32.dll by their full paths in the system directory and binds
// every function of both. Called once, before the first GL call. A function that cannot be
// bound does nothing and returns 0. Then each required function must have been bound: the
// result is empty when all were, else the failure message to show, naming the library that
// could not be loaded or the first required function it lacks.
std::string bindSystemGl(const GlFunction* required, std::size_t requiredCount);

}  // namespace platform
