// The GL 1.1 and GLU names of the recorded commands, each issuing its command through the
// table's gate (commands.h), and the replay of a recorded command. The names GL never records
// run at once where their state lives: glNewList and glEndList (lists.cpp), glGenTextures and
// glTexImage2D (textures.cpp), glIsEnabled, glGetString, glGetError and glFlush (state.cpp).
#include "gl11/commands.h"

using gl11::issue;
using gl11::OpCode;

namespace gl11 {

// The operands come back as a tuple typed by the exec function's own parameters, and std::apply
// spreads them into perform rather than issue, so a replay while another list is being made adds
// nothing to that list. The check between glBegin and glEnd is made at replay time: the same
// recorded command can be refused in one replay and run in another.
void replay(const Op& op)
{
    // The cases and the enumerators of OpCode expand from the same table, so a command added there
    // gets its case here without an edit.
    switch (op.code) {
// The tuple is a temporary that lives until std::apply has returned, which is why the lambda may
// take its elements by reference.
#define PRISMORA_GL11_REPLAY(code, function, parameters, where)                                    \
    case OpCode::code:                                                                             \
        std::apply([](const auto&... arguments) { perform<OpCode::code>(arguments...); },          \
                   operands<OpCode::code>(op));                                                    \
        break;
        PRISMORA_GL11_COMMANDS(PRISMORA_GL11_REPLAY)
#undef PRISMORA_GL11_REPLAY
    }
}

}  // namespace gl11

void glBegin(GLenum mode) { issue<OpCode::Begin>(mode); }
void glEnd() { issue<OpCode::End>(); }
// One four-component op serves both vertex calls: glVertex2f(3, 4) is recorded as (3, 4, 0, 1),
// exactly as glVertex3f(3, 4, 0) is.
void glVertex2f(GLfloat x, GLfloat y) { issue<OpCode::Vertex>(x, y, 0.0f, 1.0f); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { issue<OpCode::Vertex>(x, y, z, 1.0f); }
void glColor3f(GLfloat red, GLfloat green, GLfloat blue)
{
    issue<OpCode::Colour>(red, green, blue, 1.0f);
}
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    issue<OpCode::Colour>(red, green, blue, alpha);
}
void glTexCoord2f(GLfloat s, GLfloat t) { issue<OpCode::TexCoord>(s, t, 0.0f, 1.0f); }
// Only the name is packed, so the op holds no copy of the called list's commands.
void glCallList(GLuint name) { issue<OpCode::CallList>(name); }

void glMatrixMode(GLenum mode) { issue<OpCode::MatrixMode>(mode); }
void glPushMatrix() { issue<OpCode::PushMatrix>(); }
void glPopMatrix() { issue<OpCode::PopMatrix>(); }
void glLoadIdentity() { issue<OpCode::LoadIdentity>(); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    // The matrix is built before the gate is asked, so a list holds the finished matrix and a
    // replay only multiplies by it. Rotation and scaling work the same way.
    issue<OpCode::MultMatrix>(gl11::translation(x, y, z));
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    issue<OpCode::MultMatrix>(gl11::rotation(angle, x, y, z));
}
void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    issue<OpCode::MultMatrix>(gl11::scaling(x, y, z));
}
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar)
{
    // Unlike gluPerspective, the six bounds are recorded as given (6 doubles, 48 bytes of the op),
    // so they become a matrix, or not, only when the command runs.
    issue<OpCode::Ortho>(left, right, bottom, top, zNear, zFar);
}
void glClipPlane(GLenum plane, const GLdouble* equation)
{
    // The four doubles are copied out of the caller's array, which may be reused as soon as this
    // returns; a recorded pointer could dangle by the time of a replay. The array must hold four
    // values.
    issue<OpCode::ClipPlane>(plane,
                             gl11::Equation{{equation[0], equation[1], equation[2], equation[3]}});
}

// GLU multiplies the current matrix, so in a list it is that product that is recorded.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    const std::optional<gl11::Matrix> m = gl11::perspective(fovy, aspect, zNear, zFar);
    // With no matrix, issue is not reached at all: a list being made gains no command, and the
    // check between glBegin and glEnd is not made.
    if (m)
        issue<OpCode::MultMatrix>(*m);  // for a degenerate volume GLU leaves the matrix as it is
}
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    const double eye[3] = {eyeX, eyeY, eyeZ};
    const double centre[3] = {centreX, centreY, centreZ};
    const double up[3] = {upX, upY, upZ};
    issue<OpCode::MultMatrix>(gl11::lookAt(eye, centre, up));
}

void glEnable(GLenum capability) { issue<OpCode::Enable>(capability); }
void glDisable(GLenum capability) { issue<OpCode::Disable>(capability); }
void glPushAttrib(GLbitfield mask) { issue<OpCode::PushAttrib>(mask); }
void glPopAttrib() { issue<OpCode::PopAttrib>(); }

void glBindTexture(GLenum target, GLuint name) { issue<OpCode::BindTexture>(target, name); }
void glTexEnvf(GLenum target, GLenum name, GLfloat value)
{
    issue<OpCode::TexEnv>(target, name, value);
}
void glTexParameteri(GLenum target, GLenum name, GLint value)
{
    issue<OpCode::TexParameter>(target, name, value);
}
void glTexParameterf(GLenum target, GLenum name, GLfloat value)
{
    // Shares the integer form's op. Enum values are small enough for a float to hold exactly, so
    // 9729.0f (GL_LINEAR) arrives as 9729; a fraction would be cut off.
    issue<OpCode::TexParameter>(target, name, static_cast<GLint>(value));
}
void glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                      GLsizei width, GLsizei height, GLint border)
{
    // The op holds eight numbers and no pixels, so each run copies what the framebuffer holds at
    // that moment.
    issue<OpCode::CopyTexImage>(target, level, internalFormat, x, y, width, height, border);
}

void glBlendFunc(GLenum source, GLenum destination)
{
    issue<OpCode::BlendFunc>(source, destination);
}
void glCullFace(GLenum mode) { issue<OpCode::CullFace>(mode); }
void glFrontFace(GLenum mode) { issue<OpCode::FrontFace>(mode); }
void glDepthFunc(GLenum function) { issue<OpCode::DepthFunc>(function); }
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    issue<OpCode::ClearColour>(red, green, blue, alpha);
}
void glClearDepth(GLclampd depth) { issue<OpCode::ClearDepth>(depth); }
void glClear(GLbitfield mask) { issue<OpCode::Clear>(mask); }
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    issue<OpCode::Viewport>(x, y, width, height);
}
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    issue<OpCode::Scissor>(x, y, width, height);
}
void glHint(GLenum target, GLenum mode) { issue<OpCode::Hint>(target, mode); }
void glDrawBuffer(GLenum buffer) { issue<OpCode::DrawBuffer>(buffer); }
