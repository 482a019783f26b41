// Immediate mode: glBegin and glEnd with the vertices between them, each taking the current
// colour and texture coordinate of the moment it is given.
#include "gl11/lists.h"
#include "gl11/primitives.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

Assembled pieces;

void setColour(float r, float g, float b, float a)
{
    if (record(makeOp(OpCode::Colour, {}, {r, g, b, a})))
        return;
    float* c = state().attributes.colour;
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

}  // namespace

void addVertex(float x, float y, float z, float w)
{
    if (record(makeOp(OpCode::Vertex, {}, {x, y, z, w})))
        return;
    State& s = state();
    if (!s.insidePrimitive)
        return;  // GL leaves a vertex outside glBegin and glEnd undefined: it is dropped
    Vertex v{};
    const float position[4] = {x, y, z, w};
    for (int i = 0; i < 4; ++i) {
        v.position[i] = position[i];
        v.colour[i] = s.attributes.colour[i];
        v.texCoord[i] = s.attributes.texCoord[i];
    }
    s.primitiveVertices.push_back(v);
}

void setTexCoord(float s, float t, float r, float q)
{
    if (record(makeOp(OpCode::TexCoord, {}, {s, t, r, q})))
        return;
    float* c = state().attributes.texCoord;
    c[0] = s;
    c[1] = t;
    c[2] = r;
    c[3] = q;
}

}  // namespace gl11

using gl11::makeOp;
using gl11::OpCode;
using gl11::record;
using gl11::recordError;
using gl11::state;

void glBegin(GLenum mode)
{
    if (record(makeOp(OpCode::Begin, {static_cast<GLint>(mode)})))
        return;
    gl11::State& s = state();
    if (s.insidePrimitive) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    if (!gl11::primitiveMode(mode)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    s.insidePrimitive = true;
    s.primitiveMode = mode;
    s.primitiveVertices.clear();
}

void glEnd()
{
    if (record(makeOp(OpCode::End)))
        return;
    gl11::State& s = state();
    if (!s.insidePrimitive) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    s.insidePrimitive = false;
    const gl11::Matrix& modelView = s.modelView.current();
    const int count = static_cast<int>(s.primitiveVertices.size());
    const gl11::FragmentCuts cuts = gl11::fragmentCuts();
    gl11::ClipPlanes planes = gl11::enabledPlanes(modelView);
    gl11::reachPastCutPlanes(planes, cuts.planes, s.primitiveVertices.data(), count);
    gl11::pieces.clear();
    gl11::assemble(s.primitiveMode, s.primitiveVertices.data(), count, planes, gl11::pieces);
    gl11::drawAssembled(gl11::pieces, gl11::multiply(s.projection.current(), modelView), cuts);
}

void glVertex2f(GLfloat x, GLfloat y) { gl11::addVertex(x, y, 0.0f, 1.0f); }

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { gl11::addVertex(x, y, z, 1.0f); }

void glColor3f(GLfloat red, GLfloat green, GLfloat blue)
{
    gl11::setColour(red, green, blue, 1.0f);
}

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    gl11::setColour(red, green, blue, alpha);
}

void glTexCoord2f(GLfloat s, GLfloat t) { gl11::setTexCoord(s, t, 0.0f, 1.0f); }
