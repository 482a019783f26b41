// Display lists: recording, replay, and the geometry of lists that only draw.
#include "gl11/lists.h"

#include <map>

#include "gl11/primitives.h"
#include "gl11/renderer.h"

namespace gl11 {
namespace {

// GL_MAX_LIST_NESTING as GL 1.1 sets its least value.
constexpr int maxListNesting = 64;

struct Primitive {
    GLenum mode;
    int first;
    int count;
};

// A list that draws with the caller's state only, as geometry in the list's coordinates
// (those of the model-view matrix at the call): its clip planes there, and what the list
// leaves behind for the caller.
struct Geometry {
    bool usable = false;
    std::vector<Vertex> vertices;
    std::vector<Primitive> primitives;
    unsigned definedPlanes = 0;  // bit i: the list sets plane i before any of its primitives
    double planes[maxClipPlanes][4] = {};
    bool setsColour = false;
    bool setsTexCoord = false;
    float colour[4] = {};
    float texCoord[4] = {};
    bool transforms = false;  // the model-view matrix after the call is the caller's × net
    Matrix net = Matrix::identity();
    // The geometry clipped for one set of enabled planes (and of those cut per pixel).
    bool clipped = false;
    unsigned clippedPlanes = 0;
    unsigned clippedCuts = 0;
    Assembled pieces;
};

struct DisplayList {
    std::vector<Op> ops;
    std::vector<Matrix> matrices;  // the operands of MultMatrix ops, in order
    Geometry geometry;
};

std::map<GLuint, DisplayList> lists;
DisplayList pending;  // the list being made; swapped in by glEndList, keeping the storage
GLuint pendingName = 0;
GLenum pendingMode = 0;
bool making = false;
int replayDepth = 0;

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

    bool step(const Op& op, const Matrix* operand);
    bool transform(const Matrix& m);
    bool vertex(const Op& op);
    bool plane(const Op& op);
};

bool Walk::transform(const Matrix& m)
{
    if (open)
        return false;
    stack[depth] = multiply(stack[depth], m);
    if (depth == 0)
        g.transforms = true;
    return true;
}

bool Walk::vertex(const Op& op)
{
    if (!open)
        return true;  // dropped, as in immediate mode
    if (!colourSet || !texCoordSet)
        return false;  // takes the caller's current colour or texture coordinate
    Vertex v{};
    transformPoint(stack[depth], op.f, v.position);
    for (int i = 0; i < 4; ++i) {
        v.colour[i] = colour[i];
        v.texCoord[i] = texCoord[i];
    }
    g.vertices.push_back(v);
    return true;
}

bool Walk::plane(const Op& op)
{
    const int i = op.i[0] - static_cast<GLint>(GL_CLIP_PLANE0);
    if (!g.primitives.empty() || open || i < 0 || i >= maxClipPlanes)
        return false;
    Matrix inverse;
    if (!invert(stack[depth], inverse))
        return false;
    planeThrough(op.d, inverse, g.planes[i]);
    g.definedPlanes |= 1u << i;
    return true;
}

bool Walk::step(const Op& op, const Matrix* operand)
{
    switch (op.code) {
    case OpCode::Begin:
        if (open || !primitiveMode(static_cast<GLenum>(op.i[0])))
            return false;
        open = true;
        current = {static_cast<GLenum>(op.i[0]), static_cast<int>(g.vertices.size()), 0};
        return true;
    case OpCode::End:
        if (!open)
            return false;
        open = false;
        current.count = static_cast<int>(g.vertices.size()) - current.first;
        g.primitives.push_back(current);
        return true;
    case OpCode::Vertex:
        return vertex(op);
    case OpCode::Colour:
        colourSet = true;
        for (int i = 0; i < 4; ++i)
            colour[i] = op.f[i];
        return true;
    case OpCode::TexCoord:
        texCoordSet = true;
        for (int i = 0; i < 4; ++i)
            texCoord[i] = op.f[i];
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
    case OpCode::LoadIdentity:
        return false;  // replaces the caller's matrix: not relative to it
    case OpCode::MultMatrix:
        return transform(*operand);
    case OpCode::ClipPlane:
        return plane(op);
    default:
        return false;
    }
}

// Turns a list into its geometry, if it only draws.
void buildGeometry(DisplayList& list)
{
    Geometry& g = list.geometry;
    g.usable = false;
    g.vertices.clear();
    g.primitives.clear();
    g.definedPlanes = 0;
    g.transforms = false;
    g.clipped = false;
    Walk walk(g);
    walk.stack[0] = Matrix::identity();
    std::size_t matrix = 0;
    for (const Op& op : list.ops) {
        const Matrix* operand = op.code == OpCode::MultMatrix ? &list.matrices[matrix++] : nullptr;
        if (!walk.step(op, operand))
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

unsigned enabledPlaneBits()
{
    unsigned bits = 0;
    for (int i = 0; i < maxClipPlanes; ++i) {
        if (switchOn(clipPlaneSwitch(i)))
            bits |= 1u << i;
    }
    return bits;
}

// Clips the geometry for these planes, once for all the calls that enable them.
void clipGeometry(Geometry& g, unsigned planeBits, unsigned cutBits)
{
    if (g.clipped && g.clippedPlanes == planeBits && g.clippedCuts == cutBits)
        return;
    ClipPlanes planes;
    for (int i = 0; i < maxClipPlanes; ++i) {
        if (planeBits & (1u << i)) {
            for (int k = 0; k < 4; ++k)
                planes.equations[planes.count][k] = g.planes[i][k];
            planes.index[planes.count++] = i;
        }
    }
    reachPastCutPlanes(planes, cutBits, g.vertices.data(), static_cast<int>(g.vertices.size()));
    g.pieces.clear();
    for (const Primitive& p : g.primitives)
        assemble(p.mode, g.vertices.data() + p.first, p.count, planes, g.pieces);
    g.clipped = true;
    g.clippedPlanes = planeBits;
    g.clippedCuts = cutBits;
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

void drawGeometry(Geometry& g)
{
    const unsigned planeBits = enabledPlaneBits();
    // The planes the list sets are in force for its geometry; the caller's state gets them
    // (in eye coordinates) only after the call, so the cuts are taken from the list's own.
    const Matrix modelView = state().modelView.current();
    leavePlanes(g, modelView);
    const FragmentCuts cuts = fragmentCuts();
    clipGeometry(g, planeBits, cuts.planes);
    drawAssembled(g.pieces, multiply(state().projection.current(), modelView), cuts);
    leaveState(g, modelView);
}

void replay(const DisplayList& list);

void execute(const Op& op, const Matrix* operand)
{
    const auto e = [&op](int k) { return static_cast<GLenum>(op.i[k]); };
    switch (op.code) {
    case OpCode::Begin:
        glBegin(e(0));
        break;
    case OpCode::End:
        glEnd();
        break;
    case OpCode::Vertex:
        addVertex(op.f[0], op.f[1], op.f[2], op.f[3]);
        break;
    case OpCode::Colour:
        glColor4f(op.f[0], op.f[1], op.f[2], op.f[3]);
        break;
    case OpCode::TexCoord:
        setTexCoord(op.f[0], op.f[1], op.f[2], op.f[3]);
        break;
    case OpCode::MatrixMode:
        glMatrixMode(e(0));
        break;
    case OpCode::PushMatrix:
        glPushMatrix();
        break;
    case OpCode::PopMatrix:
        glPopMatrix();
        break;
    case OpCode::LoadIdentity:
        glLoadIdentity();
        break;
    case OpCode::MultMatrix:
        multiplyCurrentMatrix(*operand);
        break;
    case OpCode::ClipPlane:
        glClipPlane(e(0), op.d);
        break;
    case OpCode::CallList:
        glCallList(static_cast<GLuint>(op.i[0]));
        break;
    case OpCode::Enable:
        glEnable(e(0));
        break;
    case OpCode::Disable:
        glDisable(e(0));
        break;
    case OpCode::PushAttrib:
        glPushAttrib(static_cast<GLbitfield>(op.i[0]));
        break;
    case OpCode::PopAttrib:
        glPopAttrib();
        break;
    case OpCode::BindTexture:
        glBindTexture(e(0), static_cast<GLuint>(op.i[1]));
        break;
    case OpCode::TexEnv:
        glTexEnvf(e(0), e(1), op.f[0]);
        break;
    case OpCode::TexParameter:
        glTexParameteri(e(0), e(1), op.i[2]);
        break;
    case OpCode::CopyTexImage:
        glCopyTexImage2D(e(0), op.i[1], e(2), op.i[3], op.i[4], op.i[5], op.i[6], op.i[7]);
        break;
    case OpCode::BlendFunc:
        glBlendFunc(e(0), e(1));
        break;
    case OpCode::CullFace:
        glCullFace(e(0));
        break;
    case OpCode::FrontFace:
        glFrontFace(e(0));
        break;
    case OpCode::DepthFunc:
        glDepthFunc(e(0));
        break;
    case OpCode::ClearColour:
        glClearColor(op.f[0], op.f[1], op.f[2], op.f[3]);
        break;
    case OpCode::ClearDepth:
        glClearDepth(op.d[0]);
        break;
    case OpCode::Clear:
        glClear(static_cast<GLbitfield>(op.i[0]));
        break;
    case OpCode::Viewport:
        glViewport(op.i[0], op.i[1], op.i[2], op.i[3]);
        break;
    case OpCode::Scissor:
        glScissor(op.i[0], op.i[1], op.i[2], op.i[3]);
        break;
    case OpCode::Hint:
        glHint(e(0), e(1));
        break;
    case OpCode::DrawBuffer:
        glDrawBuffer(e(0));
        break;
    }
}

// Every command of the list, as if called now.
void replay(const DisplayList& list)
{
    ++replayDepth;
    std::size_t matrix = 0;
    for (const Op& op : list.ops)
        execute(op, op.code == OpCode::MultMatrix ? &list.matrices[matrix++] : nullptr);
    --replayDepth;
}

}  // namespace

Op makeOp(OpCode code, std::initializer_list<GLint> integers, std::initializer_list<float> floats,
          const double* doubles)
{
    Op op{code, {}, {}, {}};
    int k = 0;
    for (GLint value : integers)
        op.i[k++] = value;
    k = 0;
    for (float value : floats)
        op.f[k++] = value;
    if (doubles) {
        for (int i = 0; i < 4; ++i)
            op.d[i] = doubles[i];
    }
    return op;
}

bool record(const Op& op, const Matrix* matrix)
{
    if (!making || replayDepth > 0)
        return false;
    pending.ops.push_back(op);
    if (matrix)
        pending.matrices.push_back(*matrix);
    return pendingMode == GL_COMPILE;
}

bool makingList() { return making && replayDepth == 0; }

void stopLists()
{
    lists.clear();
    pending = DisplayList{};
    making = false;
    replayDepth = 0;
}

}  // namespace gl11

using gl11::recordError;

void glNewList(GLuint name, GLenum mode)
{
    if (gl11::refusedInsidePrimitive())
        return;
    if (name == 0 || (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE)) {
        recordError(name == 0 ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        return;
    }
    if (gl11::making) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    gl11::making = true;
    gl11::pendingName = name;
    gl11::pendingMode = mode;
    gl11::pending.ops.clear();
    gl11::pending.matrices.clear();
}

void glEndList()
{
    if (gl11::refusedInsidePrimitive())
        return;
    if (!gl11::making) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    gl11::making = false;
    // The new content takes the place of the old; the old one's storage serves the next list.
    gl11::DisplayList& list = gl11::lists[gl11::pendingName];
    std::swap(list.ops, gl11::pending.ops);
    std::swap(list.matrices, gl11::pending.matrices);
    gl11::buildGeometry(list);
    gl11::forgetCutLines();
}

void glCallList(GLuint name)
{
    if (gl11::record(gl11::makeOp(gl11::OpCode::CallList, {static_cast<GLint>(name)})))
        return;
    const auto found = gl11::lists.find(name);
    if (found == gl11::lists.end() || gl11::replayDepth >= gl11::maxListNesting)
        return;
    gl11::DisplayList& list = found->second;
    gl11::Geometry& g = list.geometry;
    // As geometry when the list only draws, is not called between glBegin and glEnd, and
    // every enabled plane is one the list itself sets.
    const unsigned enabled = gl11::enabledPlaneBits();
    if (g.usable && !gl11::state().insidePrimitive && (enabled & ~g.definedPlanes) == 0)
        gl11::drawGeometry(g);
    else
        gl11::replay(list);
}
