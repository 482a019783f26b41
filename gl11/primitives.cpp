// Primitive assembly and clipping for every GL primitive mode, and the draw path.
#include "gl11/primitives.h"

#include "gl11/fragment_cuts.h"
#include "gl11/renderer.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

// Turns runs of vertices into clipped triangles, lines and points and hands them to the renderer.
// drawBatch drives this: it assembles a batch's primitives only when the kept pieces do not match
// the current planes and cuts, then draws them under the current projection. assemble picks a
// helper by mode, and every mode that fills an area ends in the polygon helper. The clipper and
// the band split belong to the layer's shared drawing state.
Clipper& clipper() { return state().drawing.clipper; }

void polygon(const Vertex* vertices, int count, const ClipPlanes& planes, Assembled& out)
{
    clipper().polygon(vertices, count, planes, out.triangles);
}

void triangles(GLenum mode, const Vertex* v, int count, const ClipPlanes& planes, Assembled& out)
{
    Vertex corners[3];
    // i is the triangle's last corner, so fewer than three vertices give nothing. For GL_TRIANGLES
    // only i = 2, 5, 8 and so on count, and leftover vertices are dropped.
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
            // For i = 3 the corners are v[2], v[1], v[3].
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
        // An incomplete last quadrilateral is dropped.
        for (int i = 0; i + 3 < count; i += 4)
            polygon(v + i, 4, planes, out);
        return;
    }
    for (int i = 0; i + 3 < count; i += 2) {
        // A strip's vertices come in pairs across it, so the last two are exchanged to walk round
        // the outline: 0, 1, 3, 2, then 2, 3, 5, 4. In plain order the sides would cross.
        const Vertex corners[4] = {v[i], v[i + 1], v[i + 3], v[i + 2]};
        polygon(corners, 4, planes, out);
    }
}

void lines(GLenum mode, const Vertex* v, int count, const ClipPlanes& planes, Assembled& out)
{
    if (mode == GL_LINES) {
        for (int i = 0; i + 1 < count; i += 2)
            clipper().segment(v[i], v[i + 1], planes, out.lines);
        return;
    }
    for (int i = 1; i < count; ++i)
        clipper().segment(v[i - 1], v[i], planes, out.lines);
    // The closing segment; a loop of two vertices therefore gives its segment twice, once each
    // way.
    if (mode == GL_LINE_LOOP && count >= 2)
        clipper().segment(v[count - 1], v[0], planes, out.lines);
}

// Appends the primitive's pieces inside the planes to `out`.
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

// Bits follow the GL plane numbers, not the positions in the packed array: planes 0 and 2 give 5.
unsigned planeBits(const ClipPlanes& planes)
{
    unsigned bits = 0;
    for (int i = 0; i < planes.count; ++i)
        bits |= 1u << planes.index[i];
    return bits;
}

}  // namespace

void Assembled::clear()
{
    triangles.clear();
    lines.clear();
    points.clear();
}

// Accepts the same modes that assemble handles. The two must stay in step, as a mode added only
// here would be accepted and then draw nothing.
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

// The enabled planes, carried from eye coordinates into those `toEye` starts from, and packed:
// with only planes 1 and 4 on, they fill slots 0 and 1 and index holds 1 and 4.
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

void drawBatch(Batch& batch, const ClipPlanes& planes, const Matrix& modelView)
{
    const FragmentCuts cuts = fragmentCuts();
    const unsigned bits = planeBits(planes);
    // The key holds which planes are on, not their equations. Whoever changes the batch's
    // vertices, primitives or plane equations must reset `clipped`, as buildGeometry does, or
    // stale pieces are drawn.
    if (!batch.clipped || batch.clippedPlanes != bits || batch.clippedCuts != cuts.planes) {
        ClipPlanes reaching = planes;
        cuts.reachPast(reaching, batch.vertices.data(), static_cast<int>(batch.vertices.size()));
        batch.pieces.clear();
        for (const Primitive& p : batch.primitives)
            assemble(p.mode, batch.vertices.data() + p.first, p.count, reaching, batch.pieces);
        batch.clipped = true;
        batch.clippedPlanes = bits;
        batch.clippedCuts = cuts.planes;
    }
    // The matrices are not part of the key, because clipping is done in the vertices' own
    // coordinates; one set of pieces serves calls under different matrices.
    const Matrix modelViewProjection = multiply(state().projection.current(), modelView);
    if (cuts.count == 0 || batch.pieces.triangles.empty()) {
        drawAssembled(batch.pieces, modelViewProjection, cuts, nullptr);
        return;
    }
    BandSplit& band = state().drawing.band;
    // The split depends on the matrices and the viewport, so it is made anew for each such draw
    // and kept apart from the batch's pieces.
    splitAtBand(batch.pieces.triangles,
                bandPlanes(cuts, modelViewProjection, state().attributes.viewport), band);
    drawAssembled(batch.pieces, modelViewProjection, cuts, &band);
}

}  // namespace gl11
