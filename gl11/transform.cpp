// The matrix stacks, the two GLU calls, glOrtho and the user clip planes.
#include <cmath>

#include "gl11/lists.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

int stackCapacity(const MatrixStack&) { return matrixStackDepth; }

// current ← current × m, or, while a list is made, the command recorded.
void multiplyCurrent(const Matrix& m)
{
    if (record(makeOp(OpCode::MultMatrix), &m) || refusedInsidePrimitive())
        return;
    MatrixStack& stack = currentStack();
    stack.current() = multiply(stack.current(), m);
}

}  // namespace

void multiplyCurrentMatrix(const Matrix& m) { multiplyCurrent(m); }

}  // namespace gl11

using gl11::makeOp;
using gl11::OpCode;
using gl11::record;
using gl11::recordError;
using gl11::refusedInsidePrimitive;
using gl11::state;

void glMatrixMode(GLenum mode)
{
    if (record(makeOp(OpCode::MatrixMode, {static_cast<GLint>(mode)})) || refusedInsidePrimitive())
        return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    state().attributes.matrixMode = mode;
}

void glLoadIdentity()
{
    if (record(makeOp(OpCode::LoadIdentity)) || refusedInsidePrimitive())
        return;
    gl11::currentStack().current() = gl11::Matrix::identity();
}

void glPushMatrix()
{
    if (record(makeOp(OpCode::PushMatrix)) || refusedInsidePrimitive())
        return;
    gl11::MatrixStack& stack = gl11::currentStack();
    if (stack.top + 1 == gl11::stackCapacity(stack)) {
        recordError(GL_STACK_OVERFLOW);
        return;
    }
    stack.entries[stack.top + 1] = stack.entries[stack.top];
    ++stack.top;
}

void glPopMatrix()
{
    if (record(makeOp(OpCode::PopMatrix)) || refusedInsidePrimitive())
        return;
    gl11::MatrixStack& stack = gl11::currentStack();
    if (stack.top == 0) {
        recordError(GL_STACK_UNDERFLOW);
        return;
    }
    --stack.top;
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    gl11::multiplyCurrent(gl11::translation(x, y, z));
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    gl11::multiplyCurrent(gl11::rotation(angle, x, y, z));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) { gl11::multiplyCurrent(gl11::scaling(x, y, z)); }

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar)
{
    if (left == right || bottom == top || zNear == zFar) {
        if (!gl11::makingList() && !refusedInsidePrimitive())
            recordError(GL_INVALID_VALUE);
        return;
    }
    gl11::multiplyCurrent(gl11::orthographic(left, right, bottom, top, zNear, zFar));
}

// GLU multiplies the current matrix, so in a list it is that product that is recorded.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    const double sine = std::sin(fovy / 2.0 * 3.14159265358979323846 / 180.0);
    if (zFar == zNear || sine == 0.0 || aspect == 0.0)
        return;  // GLU leaves the matrix as it is
    gl11::multiplyCurrent(gl11::perspective(fovy, aspect, zNear, zFar));
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    const double eye[3] = {eyeX, eyeY, eyeZ};
    const double centre[3] = {centreX, centreY, centreZ};
    const double up[3] = {upX, upY, upZ};
    gl11::multiplyCurrent(gl11::lookAt(eye, centre, up));
}

void glClipPlane(GLenum plane, const GLdouble* equation)
{
    if (record(makeOp(OpCode::ClipPlane, {static_cast<GLint>(plane)}, {}, equation)) ||
        refusedInsidePrimitive())
        return;
    const GLint i = static_cast<GLint>(plane) - GL_CLIP_PLANE0;
    if (i < 0 || i >= gl11::maxClipPlanes) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    // Kept in eye coordinates: the equation through the inverse of the model-view matrix.
    gl11::Matrix inverse;
    gl11::invert(state().modelView.current(), inverse);
    gl11::planeThrough(equation, inverse, state().attributes.clipPlanes[i]);
}
