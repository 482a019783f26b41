// Clip planes through the eye, cut per pixel: the layer's one mechanism tuned to a client, the
// seams of the core's kaleidoscope wedge, reached from the draw path at one place (drawBatch).
//
// Such a plane (every plane of the wedge is one) is a line in window coordinates, and a pixel
// is inside it or not whatever lies at that pixel. The layer clips the geometry a little past
// such a plane and discards, pixel by pixel, what lies beyond the line: every primitive drawn
// under the same plane then agrees on every pixel, however their clipped edges round. Two
// copies of a list that meet at a plane (one on either side of a seam) take the same line, bit
// for bit: a line within a hair of one taken earlier in the picture is that line. The pixel
// centres exactly on it go to one side only, so each pixel at a seam is drawn by exactly one
// copy, with all of that copy's primitives there.
//
// Not the usual form of user clip planes in a shader (each vertex's distance to each plane a
// varying, the pixels discarded where the interpolated distance is below 0), though that costs
// less per pixel on the software rasterisers: two copies meeting at a seam interpolate their
// distances over triangles of their own, from planes a hair apart, and a pixel centre at the
// seam can fall outside both. In that form the page's frames and the GLES 2 frames showed
// pinholes on the seams; a line shared bit for bit, evaluated at the pixel's own window
// position, leaves none.
#pragma once

#include <array>
#include <vector>

#include "gl11/clipping.h"

namespace gl11 {

// What one draw is cut by.
struct FragmentCuts {
    int count = 0;
    // Per cut: a, b, c of the line a·x + b·y + c = 0 in window coordinates, in the one form
    // both sides of it share, and the side kept: +1 keeps a·x + b·y + c >= 0, -1 keeps < 0.
    float lines[maxClipPlanes][4] = {};
    unsigned planes = 0;  // bit i: GL's plane i is cut per pixel

    // Moves the planes that are cut per pixel outwards, so that the geometry clipped to them
    // reaches past the line its pixels are cut at.
    void reachPast(ClipPlanes& clip, const Vertex* vertices, int vertexCount) const;
};

// The lines taken in the current picture, which later draws share.
struct CutLines {
    std::vector<std::array<float, 3>> lines;
    unsigned picture = 0;  // the State::pictures they were taken in
};

// The cuts of a draw under the current state: the enabled planes that pass through the eye,
// as lines in window coordinates under the current projection and viewport, none when the
// fragment shader cannot compute in high precision. A new picture (a glClear since the last
// draw) forgets the lines taken before it.
FragmentCuts fragmentCuts();

}  // namespace gl11
