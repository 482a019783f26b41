// Loads the masked JPEG texture: colour and mask decoded by one decompressor into one RGBA
// buffer, then uploaded as a GL texture.
#include "assets/texture_loader.h"

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/log.h"
#include "platform/resources.h"

namespace {

// Everything the load changes after its recovery point is set lives here, in the frame of
// the caller of the function that sets it, so the values are still valid after the library's
// error exit jumps back (changed locals of the setjmp caller itself would not be). Nothing
// in this struct or between the recovery point and the library has a destructor.
struct LoadState {
    jpeg_error_mgr errors;
    jpeg_decompress_struct decompressor;
    std::jmp_buf recovery;
    ResourceSource* current;  // the source of the image being decoded, if any
    const char* picture;      // the resource being decoded, for the log line
    const char* failure;      // why the load failed, the first reason noted
};

constexpr std::size_t rgbaBytes = 4;

bool isPowerOfTwo(JDIMENSION size) { return size != 0 && (size & (size - 1)) == 0; }

// Why a load failed, for the log line: what and which picture.
void noteFailure(LoadState& state, const char* why)
{
    if (!state.failure)
        state.failure = why;
}

// Destroys the decompressor and releases the current source.
void closeLoad(LoadState& state)
{
    jpeg_destroy_decompress(&state.decompressor);
    releaseResourceSource(state.current);
    state.current = nullptr;
}

bool failLoad(LoadState& state)
{
    closeLoad(state);
    return false;
}

// Makes the named resource the current source and starts decoding it with every parameter
// as the header set it. False when the resource or its record is not available.
bool beginImage(LoadState& state, const char* name)
{
    const unsigned char* data = nullptr;
    std::uint32_t length = 0;
    state.picture = name;
    if (!platform::lockNamedResource(name, &data, &length)) {
        noteFailure(state, "the resource is missing or empty");
        return false;
    }
    state.current = createResourceSource(data, length);
    if (!state.current) {
        noteFailure(state, "no memory for its source");
        return false;
    }
    installResourceSource(&state.decompressor, state.current);
    jpeg_read_header(&state.decompressor, TRUE);
    jpeg_start_decompress(&state.decompressor);
    return true;
}

// A buffer for one decoded row, from the image pool (freed when the image is finished).
JSAMPARRAY allocateRow(jpeg_decompress_struct& decompressor)
{
    JDIMENSION samples =
        decompressor.output_width * static_cast<JDIMENSION>(decompressor.output_components);
    return (*decompressor.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decompressor),
                                             JPOOL_IMAGE, samples, 1);
}

// Decodes the started colour image into a new zero-filled RGBA buffer, alpha left 0.
bool readColour(jpeg_decompress_struct& decompressor, TextureImage& image)
{
    // GL 1.1 takes only power-of-two sides, and the repacking reads three samples a pixel.
    if (decompressor.output_components != 3 || !isPowerOfTwo(decompressor.output_width) ||
        !isPowerOfTwo(decompressor.output_height))
        return false;
    const std::size_t width = decompressor.output_width;
    const std::size_t height = decompressor.output_height;
    if (height > SIZE_MAX / rgbaBytes / width)
        return false;
    image.width = static_cast<std::int32_t>(width);
    image.bitsPerPixel = 32;
    image.height = static_cast<std::int32_t>(height);
    image.pixels = static_cast<unsigned char*>(std::calloc(height, width * rgbaBytes));
    if (!image.pixels)
        return false;

    JSAMPARRAY row = allocateRow(decompressor);
    while (decompressor.output_scanline < decompressor.output_height) {
        unsigned char* target =
            image.pixels + std::size_t{decompressor.output_scanline} * width * rgbaBytes;
        jpeg_read_scanlines(&decompressor, row, 1);
        const JSAMPLE* samples = row[0];
        for (std::size_t c = 0; c < width; ++c) {
            target[rgbaBytes * c] = samples[3 * c];
            target[rgbaBytes * c + 1] = samples[3 * c + 1];
            target[rgbaBytes * c + 2] = samples[3 * c + 2];
        }
    }
    jpeg_finish_decompress(&decompressor);
    return true;
}

// Decodes the started mask image into the alpha bytes of the colour image's buffer.
bool readMask(jpeg_decompress_struct& decompressor, TextureImage& image)
{
    const std::size_t width = decompressor.output_width;
    if (decompressor.output_components != 1 || width != static_cast<std::size_t>(image.width) ||
        decompressor.output_height != static_cast<JDIMENSION>(image.height))
        return false;

    JSAMPARRAY row = allocateRow(decompressor);
    while (decompressor.output_scanline < decompressor.output_height) {
        unsigned char* target =
            image.pixels + std::size_t{decompressor.output_scanline} * width * rgbaBytes;
        jpeg_read_scanlines(&decompressor, row, 1);
        const JSAMPLE* samples = row[0];
        for (std::size_t c = 0; c < width; ++c)
            target[rgbaBytes * c + 3] = samples[c];
    }
    jpeg_finish_decompress(&decompressor);
    return true;
}

// The load from its recovery point on. Library errors arrive back at the setjmp below.
bool runLoad(LoadState& state, TextureImage& image, const char* colourName, const char* maskName)
{
    if (setjmp(state.recovery) != 0) {
        noteFailure(state, "the JPEG library cannot decode it");
        return failLoad(state);
    }
    jpeg_CreateDecompress(&state.decompressor, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));

    if (!beginImage(state, colourName))
        return failLoad(state);
    if (!readColour(state.decompressor, image)) {
        noteFailure(state, "not a colour picture with power-of-two sides that fits in memory");
        return failLoad(state);
    }
    releaseResourceSource(state.current);
    state.current = nullptr;

    if (!beginImage(state, maskName))
        return failLoad(state);
    if (!readMask(state.decompressor, image)) {
        noteFailure(state, "not a grey picture of the colour picture's size");
        return failLoad(state);
    }
    closeLoad(state);
    return uploadTexture(image);
}

GLenum textureFormat(std::int32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8:
        return GL_LUMINANCE;
    case 16:
        return GL_LUMINANCE_ALPHA;
    case 24:
        return GL_RGB;
    default:
        return GL_RGBA;
    }
}

}  // namespace

bool loadMaskedJpegTexture(TextureImage& image, const char* colourName, const char* maskName)
{
    LoadState state{};
    jpeg_std_error(&state.errors);
    state.errors.error_exit = loaderErrorExit;
    // Set before the decompressor is created, which keeps both fields.
    state.decompressor.err = &state.errors;
    state.decompressor.client_data = &state.recovery;
    if (runLoad(state, image, colourName, maskName))
        return true;
    // The picture is drawn untextured, as a failed load leaves it; a developer learns why.
    char line[256];
    std::snprintf(line, sizeof(line), "texture %s not loaded: %s; drawing untextured",
                  state.picture ? state.picture : "(none)",
                  state.failure ? state.failure : "unknown");
    platform::logLine(line);
    return false;
}

bool uploadTexture(TextureImage& image)
{
    glGenTextures(1, &image.textureName);
    glBindTexture(GL_TEXTURE_2D, image.textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_LINEAR));
    const GLenum format = textureFormat(image.bitsPerPixel);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0, format,
                 GL_UNSIGNED_BYTE, image.pixels);
    releaseTexturePixels(image);
    return true;
}

void releaseTexturePixels(TextureImage& image)
{
    std::free(image.pixels);
    image.pixels = nullptr;
}
