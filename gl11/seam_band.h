// The band along the lines a draw is cut at per pixel: only the pixels near a seam pay for the
// per-pixel cut (fragment_cuts.h).
//
// Each triangle of a draw that is cut per pixel is split by the cut lines moved a little inwards
// (bandPixels) into the part inside all of them, which no cut can touch and which the shader
// draws whole, and the parts in the band, which it cuts. The split is one clipping of the
// triangle, every crossing computed once from its edge's inside end: the pieces share their
// vertices bit for bit, so they meet without a gap or an overlap, and they stay in the
// triangle's place in the draw, so the order of translucent primitives is the draw's own.
#pragma once

#include <cstdint>
#include <vector>

#include "gl11/clipping.h"
#include "gl11/fragment_cuts.h"
#include "gl11/matrix.h"

namespace gl11 {

// How far inside its line the band reaches, in pixels: far more than a vertex moves on the
// sub-pixel grid (1/32) or a shared line from the one it was taken for (fragment_cuts.cpp's
// sameOffset, 0.05), so no pixel beyond a line is ever drawn whole.
constexpr double bandPixels = 2.0;

// The cut lines moved bandPixels inwards, as planes in the coordinates that
// modelViewProjection takes to clip coordinates (for w > 0), for the viewport.
ClipPlanes bandPlanes(const FragmentCuts& cuts, const Matrix& modelViewProjection,
                      const int viewport[4]);

// A piece of a triangle being split, and whether it is inside every plane so far.
struct BandCell {
    std::vector<Vertex> polygon;
    bool inside = true;
};

// The triangles split at the band (3 vertices each) and, for each, whether it lies in the band
// (1: cut per pixel) or inside it (0: drawn whole); and the split's scratch, kept between draws
// so that splitting allocates only while it meets more pieces than before.
struct BandSplit {
    std::vector<Vertex> triangles;
    std::vector<std::uint8_t> inBand;
    std::vector<BandCell> cells;
    std::vector<BandCell> next;
};

// Splits the triangles (3 vertices each) by the band's planes into split.triangles and
// split.inBand, which it empties first.
void splitAtBand(const std::vector<Vertex>& triangles, const ClipPlanes& band, BandSplit& split);

}  // namespace gl11
