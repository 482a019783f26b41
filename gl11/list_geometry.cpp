// The geometry of display lists that only draw: found by walking the recorded commands, drawn
// under the caller's matrices, and what calling such a list leaves for the caller.
#include "gl11/lists.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

// Why a list cannot be drawn as geometry: it changes state, nests, or reaches outside its
// own pushes, its own colour or its own planes.
struct Walk {
    explicit Walk(Geometry& geometry) : g(geometry) {}

    Geometry& g;
    Matrix stack[matrixStackDepth];
    int depth = 0;
    bool open = false;
    Primitive current{};
    bool colourSet = false;
    bool texCoordSet = false;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float texCoord[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    bool step(const Op& op);
    bool begin(GLenum mode);
    bool end();
    bool transform(const Matrix& m);
    bool vertex(const float position[4]);
    bool plane(GLenum name, const Equation& equation);
};

bool Walk::begin(GLenum mode)
{
    if (open || !primitiveMode(mode))
        return false;
    open = true;
    current = {mode, static_cast<int>(g.batch.vertices.size()), 0};
    return true;
}

bool Walk::end()
{
    if (!open)
        return false;
    open = false;
    current.count = static_cast<int>(g.batch.vertices.size()) - current.first;
    g.batch.primitives.push_back(current);
    return true;
}

bool Walk::transform(const Matrix& m)
{
    if (open)
        return false;
    stack[depth] = multiply(stack[depth], m);
    if (depth == 0)
        g.transforms = true;
    return true;
}

bool Walk::vertex(const float position[4])
{
    if (!open)
        return true;  // dropped, as in immediate mode
    if (!colourSet || !texCoordSet)
        return false;  // takes the caller's current colour or texture coordinate
    Vertex v{};
    transformPoint(stack[depth], position, v.position);
    for (int i = 0; i < 4; ++i) {
        v.colour[i] = colour[i];
        v.texCoord[i] = texCoord[i];
    }
    g.batch.vertices.push_back(v);
    return true;
}

bool Walk::plane(GLenum name, const Equation& equation)
{
    const int i = static_cast<int>(name) - GL_CLIP_PLANE0;
    if (!g.batch.primitives.empty() || open || i < 0 || i >= maxClipPlanes)
        return false;
    Matrix inverse;
    if (!invert(stack[depth], inverse))
        return false;
    planeThrough(equation.coefficients, inverse, g.planes[i]);
    g.definedPlanes |= 1u << i;
    return true;
}

void setFrom(float (&to)[4], const std::tuple<float, float, float, float>& v)
{
    to[0] = std::get<0>(v);
    to[1] = std::get<1>(v);
    to[2] = std::get<2>(v);
    to[3] = std::get<3>(v);
}

bool Walk::step(const Op& op)
{
    switch (op.code) {
    case OpCode::Begin:
        return begin(std::get<0>(operands<OpCode::Begin>(op)));
    case OpCode::End:
        return end();
    case OpCode::Vertex: {
        float position[4];
        setFrom(position, operands<OpCode::Vertex>(op));
        return vertex(position);
    }
    case OpCode::Colour:
        colourSet = true;
        setFrom(colour, operands<OpCode::Colour>(op));
        return true;
    case OpCode::TexCoord:
        texCoordSet = true;
        setFrom(texCoord, operands<OpCode::TexCoord>(op));
        return true;
    case OpCode::PushMatrix:
        if (open || depth + 1 == matrixStackDepth)
            return false;
        stack[depth + 1] = stack[depth];
        ++depth;
        return true;
    case OpCode::PopMatrix:
        if (open || depth == 0)
            return false;
        --depth;
        return true;
    case OpCode::MultMatrix:
        return transform(std::get<0>(operands<OpCode::MultMatrix>(op)));
    case OpCode::ClipPlane: {
        const auto [name, equation] = operands<OpCode::ClipPlane>(op);
        return plane(name, equation);
    }
    default:
        return false;  // glLoadIdentity among them: it replaces the caller's matrix
    }
}

// The planes the list sets, in eye coordinates, as GL keeps them once the list has set them.
void leavePlanes(const Geometry& g, const Matrix& modelView)
{
    if (g.definedPlanes == 0)
        return;
    Matrix inverse;
    invert(modelView, inverse);
    for (int i = 0; i < maxClipPlanes; ++i) {
        if (g.definedPlanes & (1u << i))
            planeThrough(g.planes[i], inverse, state().attributes.clipPlanes[i]);
    }
}

// What else calling the list leaves for the caller: the current values and the matrix.
void leaveState(const Geometry& g, const Matrix& modelView)
{
    Attributes& a = state().attributes;
    for (int i = 0; i < 4; ++i) {
        if (g.setsColour)
            a.colour[i] = g.colour[i];
        if (g.setsTexCoord)
            a.texCoord[i] = g.texCoord[i];
    }
    if (g.transforms)
        state().modelView.current() = multiply(modelView, g.net);
}

// The enabled planes in the list's coordinates: every one of them the list's own.
ClipPlanes listPlanes(const Geometry& g)
{
    ClipPlanes planes;
    const unsigned enabled = enabledPlaneBits();
    for (int i = 0; i < maxClipPlanes; ++i) {
        if (enabled & (1u << i)) {
            for (int k = 0; k < 4; ++k)
                planes.equations[planes.count][k] = g.planes[i][k];
            planes.index[planes.count++] = i;
        }
    }
    return planes;
}

}  // namespace

void buildGeometry(DisplayList& list)
{
    Geometry& g = list.geometry;
    g.usable = false;
    g.batch.vertices.clear();  // the storage kept for the next list
    g.batch.primitives.clear();
    g.batch.clipped = false;
    g.definedPlanes = 0;
    g.transforms = false;
    Walk walk(g);
    walk.stack[0] = Matrix::identity();
    for (const Op& op : list.ops) {
        if (!walk.step(op))
            return;
    }
    if (walk.open || walk.depth != 0)
        return;
    g.setsColour = walk.colourSet;
    g.setsTexCoord = walk.texCoordSet;
    for (int i = 0; i < 4; ++i) {
        g.colour[i] = walk.colour[i];
        g.texCoord[i] = walk.texCoord[i];
    }
    g.net = walk.stack[0];
    g.usable = true;
}

void drawGeometry(Geometry& g)
{
    // The planes the list sets are in force for its geometry, and stay for the caller: set (in
    // eye coordinates) before the draw, they are the ones its cuts are taken from.
    const Matrix modelView = state().modelView.current();
    leavePlanes(g, modelView);
    drawBatch(g.batch, listPlanes(g), modelView);
    leaveState(g, modelView);
}

}  // namespace gl11
