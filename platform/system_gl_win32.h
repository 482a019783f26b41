// The GL and GLU functions of the Windows build come from the system's OPENGL32.dll and
// GLU32.dll, bound at run time (prismora_gl): neither is imported, so neither can be found
// in the program's folder or the current directory instead.
#pragma once

namespace platform {

// Loads OPENGL32.dll and GLU32.dll by their full paths in the system directory and binds
// every function of both. Called once, before the first GL call. A function that cannot be
// bound does nothing and returns 0, as a GL that cannot make a context would, so the saver's
// set-up fails with its usual message rather than crashing.
void bindSystemGl();

}  // namespace platform
