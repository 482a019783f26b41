// Primitive assembly: the vertices of one glBegin / glEnd pair, of any GL primitive mode,
// as clipped triangles, segments and points ready to draw.
#pragma once

#include <vector>

#include "gl11/clipping.h"
#include "gl11/fragment_cuts.h"
#include "gl11/matrix.h"
#include "platform/gl.h"

namespace gl11 {

struct Assembled {
    std::vector<Vertex> triangles;
    std::vector<Vertex> lines;
    std::vector<Vertex> points;

    void clear();
};

bool primitiveMode(GLenum mode);

// Appends the primitive's pieces inside the planes to `out`. Quadrilaterals and polygons are
// clipped whole and drawn as fans, so their winding (and so face culling) is kept.
void assemble(GLenum mode, const Vertex* vertices, int count, const ClipPlanes& planes,
              Assembled& out);

// The enabled clip planes in the coordinates the model-view matrix `toEye` starts from.
ClipPlanes enabledPlanes(const Matrix& toEye);

// Draws what was assembled, each kind in one draw call.
void drawAssembled(const Assembled& pieces, const Matrix& modelViewProjection,
                   const FragmentCuts& cuts);

}  // namespace gl11
