// Decodes a colour JPEG and a grey mask JPEG, both named resources of the program, into
// one RGBA image whose alpha is the mask, and uploads it as a GL texture.
#pragma once

#include <cstdint>

#include "platform/gl.h"

struct TextureImage {
    unsigned char* pixels = nullptr;  // owned until uploadTexture releases it
    std::int32_t bitsPerPixel = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    GLuint textureName = 0;
};

// True when the texture was created. The GL context must be current.
bool loadMaskedJpegTexture(TextureImage& image, const char* colourName, const char* maskName);

// Uploads pixels as a texture (format by bitsPerPixel), then releases them. Always true.
bool uploadTexture(TextureImage& image);

// Frees a pixel buffer that a failed load left in the record (nothing when there is none).
void releaseTexturePixels(TextureImage& image);
