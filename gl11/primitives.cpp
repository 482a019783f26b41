// Primitive assembly and clipping for every GL primitive mode.
#include "gl11/primitives.h"

#include "gl11/renderer.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

Clipper clipper;

void polygon(const Vertex* vertices, int count, const ClipPlanes& planes, Assembled& out)
{
    clipper.polygon(vertices, count, planes, out.triangles);
}

void triangles(GLenum mode, const Vertex* v, int count, const ClipPlanes& planes, Assembled& out)
{
    Vertex corners[3];
    for (int i = 2; i < count; ++i) {
        if (mode == GL_TRIANGLES && i % 3 != 2)
            continue;
        if (mode == GL_TRIANGLES) {
            polygon(v + i - 2, 3, planes, out);
        } else if (mode == GL_TRIANGLE_FAN) {
            corners[0] = v[0];
            corners[1] = v[i - 1];
            corners[2] = v[i];
            polygon(corners, 3, planes, out);
        } else {
            // A strip's odd triangles run the other way round; swapped, every one keeps the
            // strip's first winding.
            const bool odd = i % 2 == 1;
            corners[0] = odd ? v[i - 1] : v[i - 2];
            corners[1] = odd ? v[i - 2] : v[i - 1];
            corners[2] = v[i];
            polygon(corners, 3, planes, out);
        }
    }
}

void quadrilaterals(GLenum mode, const Vertex* v, int count, const ClipPlanes& planes,
                    Assembled& out)
{
    if (mode == GL_QUADS) {
        for (int i = 0; i + 3 < count; i += 4)
            polygon(v + i, 4, planes, out);
        return;
    }
    for (int i = 0; i + 3 < count; i += 2) {
        const Vertex corners[4] = {v[i], v[i + 1], v[i + 3], v[i + 2]};
        polygon(corners, 4, planes, out);
    }
}

void lines(GLenum mode, const Vertex* v, int count, const ClipPlanes& planes, Assembled& out)
{
    if (mode == GL_LINES) {
        for (int i = 0; i + 1 < count; i += 2)
            clipper.segment(v[i], v[i + 1], planes, out.lines);
        return;
    }
    for (int i = 1; i < count; ++i)
        clipper.segment(v[i - 1], v[i], planes, out.lines);
    if (mode == GL_LINE_LOOP && count >= 2)
        clipper.segment(v[count - 1], v[0], planes, out.lines);
}

}  // namespace

void Assembled::clear()
{
    triangles.clear();
    lines.clear();
    points.clear();
}

bool primitiveMode(GLenum mode)
{
    switch (mode) {
    case GL_POINTS:
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
    case GL_QUADS:
    case GL_QUAD_STRIP:
    case GL_POLYGON:
        return true;
    default:
        return false;
    }
}

void assemble(GLenum mode, const Vertex* vertices, int count, const ClipPlanes& planes,
              Assembled& out)
{
    switch (mode) {
    case GL_POINTS:
        for (int i = 0; i < count; ++i)
            Clipper::point(vertices[i], planes, out.points);
        break;
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        lines(mode, vertices, count, planes, out);
        break;
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
        triangles(mode, vertices, count, planes, out);
        break;
    case GL_QUADS:
    case GL_QUAD_STRIP:
        quadrilaterals(mode, vertices, count, planes, out);
        break;
    case GL_POLYGON:
        polygon(vertices, count, planes, out);
        break;
    default:
        break;
    }
}

ClipPlanes enabledPlanes(const Matrix& toEye)
{
    ClipPlanes planes;
    for (int i = 0; i < maxClipPlanes; ++i) {
        if (switchOn(clipPlaneSwitch(i))) {
            planeThrough(state().attributes.clipPlanes[i], toEye, planes.equations[planes.count]);
            planes.index[planes.count++] = i;
        }
    }
    return planes;
}

void drawAssembled(const Assembled& pieces, const Matrix& modelViewProjection,
                   const FragmentCuts& cuts)
{
    drawVertices(GL_TRIANGLES, pieces.triangles.data(), static_cast<int>(pieces.triangles.size()),
                 modelViewProjection, cuts);
    drawVertices(GL_LINES, pieces.lines.data(), static_cast<int>(pieces.lines.size()),
                 modelViewProjection, cuts);
    drawVertices(GL_POINTS, pieces.points.data(), static_cast<int>(pieces.points.size()),
                 modelViewProjection, cuts);
}

}  // namespace gl11
