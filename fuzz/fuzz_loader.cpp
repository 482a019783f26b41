// Fuzz target: the texture loader on any pair of images. The input is split in two: the
// first two bytes give the length of the colour image (modulo what is left), the rest is the
// mask. Both replace the program's atlas resources, and the load runs against a real
// offscreen GL context, upload included.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "assets/texture_loader.h"
#include "offscreen/offscreen_gl.h"
#include "platform/resources.h"
#include "platform/test_seams.h"

namespace {

constexpr char colourName[] = "FUZZ_COLOUR";
constexpr char maskName[] = "FUZZ_MASK";
// Images whose header claims more than this per side are left out: the loader would
// faithfully allocate and decode them (up to 32768 × 32768 × 4 bytes), which only makes the
// fuzzer slow. The atlas is 1024 × 512.
constexpr JDIMENSION largestSide = 2048;

struct HeaderProbe {
    jpeg_error_mgr errors;
    std::jmp_buf recovery;
};

[[noreturn]] void probeErrorExit(j_common_ptr common)
{
    std::longjmp(static_cast<HeaderProbe*>(common->client_data)->recovery, 1);
}

void silent(j_common_ptr) {}

// True unless a readable header declares an image larger than largestSide.
bool sizeAcceptable(const std::uint8_t* data, std::size_t size)
{
    HeaderProbe probe{};
    jpeg_decompress_struct decompressor{};
    decompressor.err = jpeg_std_error(&probe.errors);
    probe.errors.error_exit = probeErrorExit;
    probe.errors.output_message = silent;
    decompressor.client_data = &probe;
    bool acceptable = true;
    if (setjmp(probe.recovery) == 0) {
        jpeg_create_decompress(&decompressor);
        jpeg_mem_src(&decompressor, data, static_cast<unsigned long>(size));
        jpeg_read_header(&decompressor, TRUE);
        acceptable =
            decompressor.image_width <= largestSide && decompressor.image_height <= largestSide;
    }
    jpeg_destroy_decompress(&decompressor);
    return acceptable;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const OffscreenGl gl(8, 8);
    if (!gl.ok())
        std::abort();
    if (size < 2)
        return 0;
    const std::size_t rest = size - 2;
    const std::size_t colourLength =
        (std::size_t{data[0]} | std::size_t{data[1]} << 8) % (rest + 1);
    // Copies of their own, so reads past either image's end are caught.
    const std::vector<unsigned char> colour(data + 2, data + 2 + colourLength);
    const std::vector<unsigned char> mask(data + 2 + colourLength, data + size);
    if (!sizeAcceptable(colour.data(), colour.size()) || !sizeAcceptable(mask.data(), mask.size()))
        return 0;
    platform::overrideResource(colourName, colour.empty() ? nullptr : colour.data(),
                               static_cast<std::uint32_t>(colour.size()));
    platform::overrideResource(maskName, mask.empty() ? nullptr : mask.data(),
                               static_cast<std::uint32_t>(mask.size()));

    TextureImage image;
    const bool loaded = loadMaskedJpegTexture(image, colourName, maskName);
    if (loaded && (image.pixels != nullptr || image.textureName == 0))
        std::abort();  // a successful load uploads and releases its pixels
    releaseTexturePixels(image);
    if (image.textureName != 0)
        glDeleteTextures(1, &image.textureName);
    platform::overrideResource(colourName, nullptr, 0);
    platform::overrideResource(maskName, nullptr, 0);
    return 0;
}
