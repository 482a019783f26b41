// Triangles placed on the coarsest sub-pixel grid a GLES 2 rasteriser may have, with their
// attributes taken along, so that no rasteriser moves a vertex and the attributes follow it.
//
// A rasteriser places each vertex on its sub-pixel grid (GL_SUBPIXEL_BITS, at least 4 in
// GLES 2) and interpolates the attributes from the placed vertex, so a triangle's texture slides
// by up to half a step of that grid against the exact mapping. Mesa's llvmpipe, whose frames the
// layer's are held to, steps in 1/256 of a pixel; SwiftShader, the browser's CPU renderer, in
// 1/16, which slides a minified texture by up to an eighth of a texel at the sprites' scale: 1 to
// 18 levels wherever the picture has detail. On the 1/16 grid a vertex is where every rasteriser
// puts it, and its attributes, evaluated there on the triangle's own plane (perspective-correct,
// as the rasteriser interpolates them), give the exact mapping back.
#pragma once

#include <cstddef>

#include "gl11/renderer.h"

namespace gl11 {

// The sub-pixel grid's steps per pixel: GLES 2's least GL_SUBPIXEL_BITS, 4.
constexpr double subpixelSteps = 16.0;

// Moves the triangles' vertices (3 each, clip coordinates) to the grid in window coordinates of
// the viewport, each vertex's colour, texture coordinate and depth evaluated at its new place on
// its triangle's plane. A triangle with a vertex at or behind the eye, or of no area in the
// window, is left as it is.
void placeOnSubpixelGrid(GpuVertex* triangles, std::size_t count, const int viewport[4]);

}  // namespace gl11
