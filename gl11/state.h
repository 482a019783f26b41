// The GL 1.1 layer's state, one per process (one context, one thread), all of it in one
// State reached through state(): every part of the layer keeps its part there (the lists, the
// lines cut in the picture, the renderer's objects, the draw path's scratch), so gl11::start
// and gl11::stop set all of it. Beside it, the helpers every part shares: the error flag, the
// enable switches, the current matrices.
#pragma once

#include <map>
#include <string>

#include "gl11/clipping.h"
#include "gl11/fragment_cuts.h"
#include "gl11/gles2_api.h"
#include "gl11/lists.h"
#include "gl11/matrix.h"
#include "gl11/primitives.h"
#include "gl11/renderer.h"

namespace gl11 {

// The enable switches of GL 1.1. Applied: those passed on to GLES 2, and the texture and
// the clip planes, which the layer applies itself. The rest, from Dither on, are kept for GL
// fidelity (they answer glIsEnabled, and glPushAttrib saves them) but not applied (see
// gl11.h): the core never turns them on, and dithering, on from the start, GL lets an
// implementation leave out.
enum class Switch {
    Blend,
    CullFace,
    DepthTest,
    ScissorTest,
    StencilTest,
    PolygonOffsetFill,
    Texture2D,
    ClipPlane0,  // ... ClipPlane5 follow
    Dither = ClipPlane0 + maxClipPlanes,
    Lighting,
    Light0,  // ... Light7 follow
    TextureGenS = Light0 + 8,
    TextureGenT,
    TextureGenR,
    TextureGenQ,
    AlphaTest,
    Fog,
    Normalize,
    ColorMaterial,
    Texture1D,
    LineSmooth,
    PointSmooth,
    PolygonSmooth,
    LineStipple,
    PolygonStipple,
    AutoNormal,
    ColorLogicOp,
    PolygonOffsetLine,
    PolygonOffsetPoint,
    Count
};
constexpr int switchCount = static_cast<int>(Switch::Count);

// The state glPushAttrib saves and glPopAttrib restores, by attribute group.
struct Attributes {
    bool switches[switchCount] = {};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};    // current
    float texCoord[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // current
    GLenum matrixMode = GL_MODELVIEW;
    double clipPlanes[maxClipPlanes][4] = {};  // in eye coordinates
    GLint viewport[4] = {0, 0, 0, 0};
    GLint scissor[4] = {0, 0, 0, 0};
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
    float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLenum drawBuffer = GL_BACK;
    GLenum depthFunction = GL_LESS;
    double clearDepth = 1.0;
    GLenum cullFaceMode = GL_BACK;
    GLenum frontFace = GL_CCW;
    GLuint boundTexture = 0;
    GLenum textureEnvironment = GL_MODULATE;
};

constexpr int matrixStackDepth = 32;
constexpr int attributeStackDepth = 16;

struct MatrixStack {
    MatrixStack() { entries[0] = Matrix::identity(); }  // GL starts every matrix as identity

    Matrix entries[matrixStackDepth];
    int top = 0;
    Matrix& current() { return entries[top]; }
};

// One texture object of GL 1.1 and the GLES 2 texture that holds it.
struct Texture {
    GLuint backend = 0;
    GLsizei width = 0;
    GLsizei height = 0;
    GLenum minFilter = GL_NEAREST_MIPMAP_LINEAR;
    GLenum wrapS = GL_REPEAT;  // GL_CLAMP taken as GL_CLAMP_TO_EDGE
    GLenum wrapT = GL_REPEAT;
    bool clampS = false;  // GL_CLAMP given: the shader clamps the coordinate to [0, 1]
    bool clampT = false;
};

// Immediate mode: the primitive between glBegin and glEnd.
struct Immediate {
    bool inside = false;
    GLenum mode = GL_POINTS;
    Batch batch;  // its vertices, each with the current colour and texture coordinate
};

struct State {
    const Gles2Api* api = nullptr;
    GLenum error = GL_NO_ERROR;
    Attributes attributes;
    struct SavedAttributes {
        GLbitfield mask;
        Attributes values;
    } attributeStack[attributeStackDepth];
    int attributeDepth = 0;
    MatrixStack modelView;
    MatrixStack projection;
    MatrixStack textureMatrix;
    std::map<GLuint, Texture> textures;
    GLuint nextTextureName = 1;
    Immediate immediate;
    unsigned pictures = 0;  // glClear begins a picture
    std::string version;    // glGetString(GL_VERSION)
    Lists lists;
    CutLines cutLines;
    Drawing drawing;
    Renderer renderer;
};

State& state();
inline const Gles2Api& api() { return *state().api; }

// Keeps the first error since the last glGetError, as GL does.
void recordError(GLenum error);

// The switch a GL capability names; false for a name GL 1.1 has no switch for.
bool switchFor(GLenum capability, Switch& result);
bool switchOn(Switch s);
inline Switch clipPlaneSwitch(int i)
{
    return static_cast<Switch>(static_cast<int>(Switch::ClipPlane0) + i);
}
// Bit i: GL's plane i is enabled.
unsigned enabledPlaneBits();

// The matrix stack glMatrixMode selected.
MatrixStack& currentStack();

// The texture bound to GL_TEXTURE_2D, if it can be sampled (its image defined and its
// filters and wraps fit what it is): null when texturing has no effect.
const Texture* sampledTexture();

// The range the shader clamps the texture coordinates s and t to: [0, 1] on an axis under
// GL_CLAMP, unbounded (as far as the shader's floats reach) on the others; low s, low t,
// high s, high t.
void coordinateRange(const Texture& texture, float range[4]);

// The colour mask the draw buffer asks for, sent to GLES 2: none for GL_NONE.
void applyDrawBuffer();

// Re-sends the GLES 2 side of the state in `groups` (glPushAttrib's bits; GL_ENABLE_BIT the
// switches GLES 2 applies), after a restore or at the start.
void applyAttributes(GLbitfield groups);

// Keeps the four values a command gives (a colour, a texture coordinate, a box) in one of the
// state's four-element fields.
template <class T> void storeFour(T (&to)[4], T a, T b, T c, T d)
{
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

}  // namespace gl11
