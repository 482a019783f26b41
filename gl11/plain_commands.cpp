// The commands GLES 2 has as they are (blending, culling, depth, clearing, the viewport and the
// scissor box), kept in the layer's state and passed on; the hints and the draw buffer.
#include "gl11/blending.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

bool knownHintTarget(GLenum target)
{
    return target == GL_PERSPECTIVE_CORRECTION_HINT || target == GL_POINT_SMOOTH_HINT ||
           target == GL_LINE_SMOOTH_HINT || target == GL_POLYGON_SMOOTH_HINT ||
           target == GL_FOG_HINT;
}

// What glDrawBuffer may name: the one drawing buffer under any of its GL names, or none.
bool drawsColour(GLenum buffer, bool& known)
{
    known = true;
    switch (buffer) {
    case GL_FRONT:
    case GL_BACK:
    case GL_LEFT:
    case GL_FRONT_LEFT:
    case GL_BACK_LEFT:
    case GL_FRONT_AND_BACK:
        return true;
    case GL_NONE:
        return false;
    default:
        known = false;
        return false;
    }
}

bool validBox(GLsizei width, GLsizei height)
{
    if (width >= 0 && height >= 0)
        return true;
    recordError(GL_INVALID_VALUE);
    return false;
}

}  // namespace

void applyDrawBuffer()
{
    bool known = false;
    const GLboolean on = drawsColour(state().attributes.drawBuffer, known) ? GL_TRUE : GL_FALSE;
    api().colorMask(on, on, on, on);
}

namespace exec {

void blendFunc(GLenum source, GLenum destination)
{
    state().attributes.blendSource = source;
    state().attributes.blendDestination = destination;
    sendBlendFunction(state().attributes);
}

void cullFace(GLenum mode)
{
    state().attributes.cullFaceMode = mode;
    api().cullFace(mode);
}

void frontFace(GLenum mode)
{
    state().attributes.frontFace = mode;
    api().frontFace(mode);
}

void depthFunc(GLenum function)
{
    state().attributes.depthFunction = function;
    api().depthFunc(function);
}

void clearColour(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    storeFour(state().attributes.clearColour, red, green, blue, alpha);
    api().clearColor(red, green, blue, alpha);
}

void clearDepth(GLclampd depth)
{
    const double clamped = depth < 0.0 ? 0.0 : depth > 1.0 ? 1.0 : depth;
    state().attributes.clearDepth = clamped;
    api().clearDepthf(static_cast<GLfloat>(clamped));
}

void clear(GLbitfield mask)
{
    constexpr GLbitfield known =
        GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT;
    if ((mask & ~known) != 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    // There is no accumulation buffer to clear.
    const GLbitfield buffers = mask & ~static_cast<GLbitfield>(GL_ACCUM_BUFFER_BIT);
    if (buffers != 0)
        api().clear(buffers);
    ++state().pictures;
}

void viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (!validBox(width, height))
        return;
    storeFour(state().attributes.viewport, x, y, width, height);
    api().viewport(x, y, width, height);
}

void scissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (!validBox(width, height))
        return;
    storeFour(state().attributes.scissor, x, y, width, height);
    api().scissor(x, y, width, height);
}

void hint(GLenum target, GLenum mode)
{
    // Hints ask for nothing this layer could give: WebGL interpolates with perspective and
    // does not smooth.
    const bool knownMode = mode == GL_FASTEST || mode == GL_NICEST || mode == GL_DONT_CARE;
    if (!knownHintTarget(target) || !knownMode)
        recordError(GL_INVALID_ENUM);
}

void drawBuffer(GLenum buffer)
{
    bool known = false;
    drawsColour(buffer, known);
    if (!known) {
        // The right buffers of a stereo context and the auxiliary ones do not exist here.
        const bool absent = buffer == GL_RIGHT || buffer == GL_FRONT_RIGHT ||
                            buffer == GL_BACK_RIGHT || (buffer >= GL_AUX0 && buffer <= GL_AUX3);
        recordError(absent ? GL_INVALID_OPERATION : GL_INVALID_ENUM);
        return;
    }
    state().attributes.drawBuffer = buffer;
    applyDrawBuffer();
}

}  // namespace exec
}  // namespace gl11
