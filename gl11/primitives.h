// The layer's one draw path: primitives of any GL primitive mode, as the vertices between
// glBegin and glEnd gave them (or a display list's geometry), clipped to the enabled planes,
// assembled into triangles, segments and points, and drawn. The core draws GL_QUADS and
// GL_LINE_LOOP only; the other modes of GL 1.1 are kept, as GL has them, for GL fidelity.
#pragma once

#include <vector>

#include "gl11/clipping.h"
#include "gl11/matrix.h"
#include "gl11/seam_band.h"
#include "platform/gl.h"

namespace gl11 {

struct Primitive {
    GLenum mode;
    int first;  // into the batch's vertices
    int count;
};

// What one kind of draw call takes, clipped: 3 vertices a triangle, 2 a segment, 1 a point.
struct Assembled {
    std::vector<Vertex> triangles;
    std::vector<Vertex> lines;
    std::vector<Vertex> points;

    void clear();
};

// Primitives in the coordinates of the model-view matrix they are drawn under, and what they
// were clipped to last: a display list's geometry is clipped once for all the calls that
// enable the same planes.
struct Batch {
    std::vector<Vertex> vertices;
    std::vector<Primitive> primitives;
    bool clipped = false;  // pieces holds the primitives clipped for these planes and cuts
    unsigned clippedPlanes = 0;
    unsigned clippedCuts = 0;
    Assembled pieces;
};

// The scratch of the draw path: the clipper's polygons.
struct Drawing {
    Clipper clipper;
    BandSplit band;
};

bool primitiveMode(GLenum mode);

// The enabled clip planes in the coordinates the model-view matrix `toEye` starts from.
ClipPlanes enabledPlanes(const Matrix& toEye);

// Draws the batch under the model-view matrix, clipped to `planes` (the enabled planes, in the
// batch's coordinates). Quadrilaterals and polygons are clipped whole and drawn as fans, so
// their winding (and so face culling) is kept. The planes through the eye are cut per pixel
// (fragment_cuts.h): this is the one place that asks for those cuts.
void drawBatch(Batch& batch, const ClipPlanes& planes, const Matrix& modelView);

}  // namespace gl11
