// How the GL 1.1 layer draws: one shader pair (the vertex colour, times the texture when
// texturing applies, by the texture environment, and the pixels beyond the planes that are cut
// per pixel discarded), its fragment shader compiled once for each number of lines cut at,
// with the vertices taken to clip coordinates on the CPU (the shader takes them as they are)
// and streamed through one buffer. The shader clamps GL_CLAMP's texture coordinates itself
// (coordinateRange) and rounds as GL 1.1 on an 8-bit blender does: it gives its colour in
// 8-bit levels and, where the blender takes it, the source's term (gl11/blending.h).
#pragma once

#include <string>
#include <vector>

#include "gl11/clipping.h"
#include "gl11/fragment_cuts.h"
#include "gl11/gles2_api.h"
#include "gl11/matrix.h"
#include "gl11/primitives.h"
#include "gl11/seam_band.h"

namespace gl11 {

// A vertex as the GPU takes it: the position already in clip coordinates.
struct GpuVertex {
    float position[4];
    float colour[4];
    float texCoord[4];
    float inBand;  // 1: the shader cuts the pixels at the draw's lines; 0: inside the band
};

// One program of the shader pair, and where its uniforms are.
struct Program {
    GLuint id = 0;
    GLint textureMatrix = -1;
    GLint environment = -1;
    GLint coordinateRange = -1;
    GLint sourceTerm = -1;
    GLint cuts = -1;
};

// The texturings a program is compiled for: none, modulate (the core's), any environment.
constexpr int texturings = 3;

// The GLES 2 objects the layer draws with, and the upload of the draw at hand.
struct Renderer {
    // By the number of lines the pixels are cut at, then the texturing (none, modulate, any
    // environment).
    Program programs[(maxClipPlanes + 1) * texturings];
    GLuint streamBuffer = 0;
    bool highPrecision = false;
    std::vector<GpuVertex> upload;
};

// Compiles and links the programs and makes the buffer, on the context current; false,
// with the reason in `error`, when the context cannot run them. stopRenderer releases them
// (gl11::stop then sets the Renderer back with the rest of the State).
bool startRenderer(std::string& error);
void stopRenderer();

// Draws what was assembled under the current texture state and texture matrix, each kind
// (triangles, segments, points) in one draw call, the positions taken through
// modelViewProjection on the CPU and the pixels beyond the cuts discarded.
// With `band`, its triangles take the place of the pieces' own, each cut per pixel only where it
// lies in the band (seam_band.h); without, every pixel is cut.
void drawAssembled(const Assembled& pieces, const Matrix& modelViewProjection,
                   const FragmentCuts& cuts, const BandSplit* band);

// Whether the fragment shader computes in high precision, which cutting at a line in window
// coordinates needs.
bool cutsPerPixel();

}  // namespace gl11
