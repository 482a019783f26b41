// Display lists: commands recorded between glNewList and glEndList and played by glCallList.
// A list of vertices, matrix commands and clip planes only (the wedge list is one) is also
// turned into its geometry once, in the list's own coordinates, and clipped there once for
// the planes a call enables; every call then draws that geometry under its own matrices.
#pragma once

#include "gl11/matrix.h"
#include "gl11/state.h"

namespace gl11 {

enum class OpCode {
    Begin,
    End,
    Vertex,
    Colour,
    TexCoord,
    MatrixMode,
    PushMatrix,
    PopMatrix,
    LoadIdentity,
    MultMatrix,
    ClipPlane,
    CallList,
    Enable,
    Disable,
    PushAttrib,
    PopAttrib,
    BindTexture,
    TexEnv,
    TexParameter,
    CopyTexImage,
    BlendFunc,
    CullFace,
    FrontFace,
    DepthFunc,
    ClearColour,
    ClearDepth,
    Clear,
    Viewport,
    Scissor,
    Hint,
    DrawBuffer,
};

struct Op {
    OpCode code;
    GLint i[8];
    float f[4];
    double d[4];
};

Op makeOp(OpCode code, std::initializer_list<GLint> integers = {},
          std::initializer_list<float> floats = {}, const double* doubles = nullptr);

// While a list is being made, adds the command to it. True when the command must not run
// now (GL_COMPILE); false when it runs as well (GL_COMPILE_AND_EXECUTE) or no list is being
// made. `matrix` is the operand of a MultMatrix command.
bool record(const Op& op, const Matrix* matrix = nullptr);

// A list is being made (commands GL never records run at once; glTexImage2D is refused).
bool makingList();

void stopLists();

}  // namespace gl11
