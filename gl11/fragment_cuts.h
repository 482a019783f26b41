// Clip planes through the eye, cut per pixel. Such a plane (every plane of the kaleidoscope's
// wedge is one) is a line in window coordinates, and a pixel is inside it or not whatever lies
// at that pixel. The layer clips the geometry a little past such a plane and discards, pixel
// by pixel, what lies beyond the line: every primitive drawn under the same plane then agrees
// on every pixel, however their clipped edges round. Two copies of a list that meet at a plane
// (one on either side of a seam) take the same line, bit for bit: a line within a hair of
// one taken earlier in the frame is that line. The pixel centres exactly on it go to one side
// only, so each pixel at a seam is drawn by exactly one copy, with all of that copy's
// primitives there.
#pragma once

#include "gl11/clipping.h"
#include "gl11/matrix.h"

namespace gl11 {

struct FragmentCuts {
    int count = 0;
    // Per cut: a, b, c of the line a·x + b·y + c = 0 in window coordinates, in the one form
    // both sides of it share, and the side kept: +1 keeps a·x + b·y + c >= 0, -1 keeps < 0.
    float lines[maxClipPlanes][4] = {};
    unsigned planes = 0;  // bit i: GL's plane i is cut per pixel
};

// The enabled planes that pass through the eye, as lines in window coordinates under the
// current projection and viewport.
FragmentCuts fragmentCuts();

// Moves the planes that are cut per pixel outwards, by a margin of 2/1000 of the largest
// coordinate of the vertices to be clipped (more than a rasteriser's rounding of a vertex, in
// pixels, at any window size), so that the geometry reaches past the line the pixels are cut
// at.
void reachPastCutPlanes(ClipPlanes& planes, unsigned cutPlanes, const Vertex* vertices, int count);

// A new picture: the lines taken so far are forgotten.
void forgetCutLines();

}  // namespace gl11
