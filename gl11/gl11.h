// OpenGL 1.1 over OpenGL ES 2.0: the GL 1.1 functions the core draws with, defined under
// their GL names (matrix stacks and the two GLU calls, immediate mode with the current
// colour and texture coordinate, the enable switches with their push and pop, display
// lists, user clip planes, one texture unit with its environment), with glGetError,
// glIsEnabled and glScissor beside them, drawn through a GLES 2 context: WebGL 1 in the
// browser, and natively a GLES 2 context for the tests.
//
// What it does not do: switches that GL 1.1 has and the core never turns on are kept (they
// answer glIsEnabled, and glPushAttrib and glPopAttrib save and restore them) but not
// applied: lighting and the lights, texture-coordinate generation, the alpha test, fog,
// smoothing, stippling, the logic op and 1D textures; a primitive drawn with
// one of them on is drawn as if it were off. GL_CLAMP clamps the coordinate to [0, 1] but
// samples as GL_CLAMP_TO_EDGE does (no border colour at a clamped edge's last half texel). Both
// colour buffers are the one drawing buffer: the context keeps its contents between frames, so a
// frame drawn into the front buffer is drawn over the last one, as it would be on screen. A display
// list records the commands of this set that GL records (not the queries, glGenTextures and
// glFlush, which GL runs at once), but not glTexImage2D: that is an error while a list is being
// made. glGetString(GL_EXTENSIONS) names no extension.
#pragma once

#include <string>

#include "gl11/gles2_api.h"

namespace gl11 {

// Starts the layer on the GLES 2 context current on this thread: compiles its shader pair,
// makes its buffers and the default texture, and sets the GL 1.1 start state (the context's
// own state is changed to match). False, with the reason in `error`, when the context
// cannot run it. The table must outlive the layer's use.
bool start(const Gles2Api& api, std::string& error);

// Releases what start made, with the context still current. The GL functions may be called
// only between start and stop.
void stop();

}  // namespace gl11
