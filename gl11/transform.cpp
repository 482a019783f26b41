// The matrix stacks, glOrtho and the user clip planes.
#include "gl11/state.h"

namespace gl11::exec {

void matrixMode(GLenum mode)
{
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    // Kept among the attributes, so restoring them can also change which stack the matrix commands
    // below work on.
    state().attributes.matrixMode = mode;
}

void loadIdentity() { currentStack().current() = Matrix::identity(); }

void pushMatrix()
{
    MatrixStack& stack = currentStack();
    // With top at 31 all 32 entries are in use, so the push is refused and the stack stays as it
    // was.
    if (stack.top + 1 == matrixStackDepth) {
        recordError(GL_STACK_OVERFLOW);
        return;
    }
    stack.entries[stack.top + 1] = stack.entries[stack.top];
    ++stack.top;
}

void popMatrix()
{
    MatrixStack& stack = currentStack();
    // The bottom entry is never popped, so current() has a matrix to return.
    if (stack.top == 0) {
        recordError(GL_STACK_UNDERFLOW);
        return;
    }
    --stack.top;
}

void multMatrix(const Matrix& m)
{
    MatrixStack& stack = currentStack();
    stack.current() = multiply(stack.current(), m);
}

void ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    const std::optional<Matrix> m = orthographic(left, right, bottom, top, zNear, zFar);
    if (!m) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    // Multiplies onto whichever stack is selected, not necessarily the projection.
    multMatrix(*m);
}

void clipPlane(GLenum plane, const Equation& equation)
{
    // Signed, so a name below GL_CLIP_PLANE0 turns negative and is refused before it can index
    // clipPlanes.
    const GLint i = static_cast<GLint>(plane) - GL_CLIP_PLANE0;
    if (i < 0 || i >= maxClipPlanes) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    // Kept in eye coordinates: the equation through the inverse of the model-view matrix.
    Matrix inverse;
    // Uses the model-view matrix whatever the matrix mode; later changes to it leave the stored
    // plane where it is.
    invert(state().modelView.current(), inverse);
    planeThrough(equation.coefficients, inverse, state().attributes.clipPlanes[i]);
}

}  // namespace gl11::exec
