// Pixels read back from GL put in the order of a picture: GL's rows run bottom first, a
// picture's (a PNG file's, a screenshot's) top first. The one place that turns them over.
#pragma once

#include <cstdint>
#include <vector>

// width x height pixels as glReadPixels gives them with GL_RGBA, GL_UNSIGNED_BYTE and a pack
// alignment of 1 (rows bottom first), returned top row first with the first `channels` bytes
// of each pixel: 4 keeps RGBA, 3 leaves the alpha out (a frame's alpha holds what blending
// left there and is no part of the picture).
std::vector<std::uint8_t> topDownFromGl(const std::uint8_t* rgba, int width, int height,
                                        int channels);
