// Blending as an 8-bit GL blender rounds it: the source's term in the fragment shader, the
// destination's in GLES 2's blender.
//
// Mesa's llvmpipe, whose frames the layer's are held to, blends 8-bit colours with each term
// rounded on its own: round(s·a / 255) + round(d·(255 - a) / 255), from the source colour and
// alpha already rounded to 8 bits. SwiftShader, the browser's CPU renderer, rounds the whole
// sum once, which differs by a level in a quarter of all blends and by more where translucent
// sprites lie on one another. With GL_SRC_ALPHA as the source factor, the layer's shader
// gives the source's term itself, rounded as above, and GLES 2 blends it with GL_ONE: the sum
// of an exact level and the destination's term, rounded, is the same on either blender.
#pragma once

#include "platform/gl.h"

namespace gl11 {

struct Attributes;

// Whether the shader multiplies the source colour by its alpha (blending on, source factor
// GL_SRC_ALPHA, a destination factor that does not read the source colour).
bool sourceTermInShader(const Attributes& attributes);

// Sends GL 1.1's blend function to GLES 2: GL_ONE for the colour's source factor where the
// shader gives the source's term (the alpha's factors as GL has them), else as it is.
void sendBlendFunction(const Attributes& attributes);

}  // namespace gl11
