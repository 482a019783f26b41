// Decodes a colour JPEG and a grey mask JPEG, both named resources of the program, into
// one RGBA image whose alpha is the mask, and uploads it as a GL texture.
#pragma once

#include <cstdint>

#include "platform/gl.h"

struct jpeg_common_struct;
struct jpeg_decompress_struct;

struct TextureImage {
    // Owned until uploadTexture releases it; allocated with std::malloc or std::calloc.
    unsigned char* pixels = nullptr;
    std::int32_t bitsPerPixel = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    GLuint textureName = 0;
};

// True when the texture was created. The GL context must be current. The colour image must
// decode to three components, the mask to one, both at the same size with power-of-two
// sides; anything else fails. After a failure textureName is left as given and a pixel
// buffer already allocated (colour decoded, mask not) stays in the record, with width,
// height and bitsPerPixel set: release it with releaseTexturePixels.
bool loadMaskedJpegTexture(TextureImage& image, const char* colourName, const char* maskName);

// Uploads pixels as a texture (format by bitsPerPixel: 8 luminance, 16 luminance and alpha,
// 24 RGB, any other value RGBA), then releases them. Always true. The unpack alignment is
// left at 4, so each row of pixels must start on a 4-byte boundary. The texture is left
// bound to GL_TEXTURE_2D.
bool uploadTexture(TextureImage& image);

// Frees a pixel buffer that a failed load left in the record (nothing when there is none).
void releaseTexturePixels(TextureImage& image);

// The in-memory input of one JPEG image: bytes read in place, never copied or freed here.
struct ResourceSource {
    const unsigned char* data = nullptr;
    std::uint32_t length = 0;
};

// A new record for the bytes, or null when memory is exhausted.
ResourceSource* createResourceSource(const unsigned char* data, std::uint32_t length);

// Frees the record only, not the bytes it points at. Null is allowed.
void releaseResourceSource(ResourceSource* source);

// Makes the decompressor read the whole of `source` as one buffer. The source manager is
// allocated from the decompressor's permanent pool on the first installation and re-pointed
// on later ones. It never suspends: past the end of the data it supplies an end-of-image
// marker (with the library's premature-end warning), and skips stop at the end.
void installResourceSource(jpeg_decompress_struct* decompressor, const ResourceSource* source);

// The library's error exit for the loader: writes the message through the error manager's
// output_message, then jumps to the recovery point, a std::jmp_buf that the decompressor's
// client_data must point at (set before the decompressor is created). Never returns.
[[noreturn]] void loaderErrorExit(jpeg_common_struct* decompressor);
