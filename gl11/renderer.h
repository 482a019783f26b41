// How the GL 1.1 layer draws: one shader pair (the vertex colour, times the texture when
// texturing applies, by the texture environment, and the pixels beyond the planes that are cut
// per pixel discarded), with the vertices taken to clip coordinates on the CPU and streamed.
#pragma once

#include <string>

#include "gl11/clipping.h"
#include "gl11/fragment_cuts.h"
#include "gl11/gles2_api.h"
#include "gl11/matrix.h"

namespace gl11 {

bool startRenderer(std::string& error);
void stopRenderer();

// Draws count vertices as GL_TRIANGLES, GL_LINES or GL_POINTS under the current texture
// state, their positions taken through modelViewProjection, the pixels beyond the cuts
// discarded.
void drawVertices(GLenum mode, const Vertex* vertices, int count, const Matrix& modelViewProjection,
                  const FragmentCuts& cuts);

// Whether the fragment shader computes in high precision, which cutting at a line in window
// coordinates needs.
bool cutsPerPixel();

}  // namespace gl11
