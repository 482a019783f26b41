// startup_bench: the native start-up of the show and the cost of the atlas load.
//
// 1. Time from process start to the first presented frame: context, Kaleidoscope (seed,
//    wedges, effect, atlas), one renderFrame, finished. The process start is the
//    CLOCK_MONOTONIC time in nanoseconds that the launcher passes as the first argument
//    (bench/startup.py takes it right before it starts this program).
// 2. The atlas load (both decodes, the repack into RGBA, the upload) against a bare libjpeg
//    decode of the same two images into buffers of their own, medians over repeated runs.
//
// usage: startup_bench launch-ns [width height [repeats]]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <jpeglib.h>
#include <malloc.h>

#include "assets/texture_loader.h"
#include "effects/photo_effect.h"
#include "offscreen/offscreen_gl.h"
#include "platform/resources.h"
#include "render/kaleidoscope.h"

namespace {

double monotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Decodes one resource with libjpeg's own memory source into a buffer of its own; the number
// of bytes decoded, or 0 when it is missing.
std::size_t bareDecode(const char* name, std::vector<unsigned char>& pixels)
{
    const unsigned char* data = nullptr;
    std::uint32_t length = 0;
    if (!platform::lockNamedResource(name, &data, &length))
        return 0;
    jpeg_decompress_struct decompressor{};
    jpeg_error_mgr errors{};
    decompressor.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, data, length);
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    const std::size_t stride = std::size_t{decompressor.output_width} *
                               static_cast<std::size_t>(decompressor.output_components);
    pixels.resize(stride * decompressor.output_height);
    while (decompressor.output_scanline < decompressor.output_height) {
        JSAMPROW row = pixels.data() + stride * decompressor.output_scanline;
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return pixels.size();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void atlasFigures(int repeats)
{
    std::vector<double> load;
    std::vector<double> bare;
    std::vector<double> upload;
    for (int i = 0; i < repeats; ++i) {
        // Alternate, so that neither side gets the warmer caches.
        double start = monotonicMs();
        TextureImage image;
        const bool loaded = loadMaskedJpegTexture(image, atlasColourResource, atlasMaskResource);
        glFinish();
        load.push_back(monotonicMs() - start);
        releaseTexturePixels(image);
        glDeleteTextures(1, &image.textureName);
        if (!loaded) {
            std::printf("atlas load failed\n");
            return;
        }

        // Into new buffers each time, as the load decodes into a new one.
        std::vector<unsigned char> colour;
        std::vector<unsigned char> mask;
        start = monotonicMs();
        const std::size_t bytes =
            bareDecode(atlasColourResource, colour) + bareDecode(atlasMaskResource, mask);
        bare.push_back(monotonicMs() - start);
        if (bytes == 0)
            return;

        // The upload alone: a new RGBA buffer of the atlas's size into a new texture.
        TextureImage uploaded;
        uploaded.width = atlasWidth;
        uploaded.height = atlasHeight;
        uploaded.bitsPerPixel = 32;
        uploaded.pixels = static_cast<unsigned char*>(std::calloc(atlasWidth * atlasHeight, 4));
        start = monotonicMs();
        uploadTexture(uploaded);
        glFinish();
        upload.push_back(monotonicMs() - start);
        glDeleteTextures(1, &uploaded.textureName);
    }
    const double loadMs = median(load);
    const double bareMs = median(bare);
    std::printf("atlas load (decode both, repack, upload): %8.3f ms  (median of %d)\n", loadMs,
                repeats);
    std::printf("  of which the upload alone:              %8.3f ms\n", median(upload));
    std::printf("bare libjpeg decode of the same pair:     %8.3f ms\n", bareMs);
    std::printf("ratio load / bare decode:                 %8.3f\n", loadMs / bareMs);
    std::printf("ratio (load - upload) / bare decode:      %8.3f\n",
                (loadMs - median(upload)) / bareMs);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: startup_bench launch-ns [width height [repeats]]\n");
        return 2;
    }
    const double launchMs = static_cast<double>(std::strtoll(argv[1], nullptr, 10)) * 1e-6;
    const int width = argc > 2 ? std::atoi(argv[2]) : 1920;
    const int height = argc > 2 ? std::atoi(argv[3]) : 1080;
    const int repeats = argc > 4 ? std::atoi(argv[4]) : 21;
    if (width < 1 || height < 1 || repeats < 1) {
        std::fprintf(stderr, "startup_bench: bad size or repeat count\n");
        return 2;
    }

    const double mainMs = monotonicMs();
    // Every large buffer from fresh pages, as in a process that has just started: without
    // this the C library keeps freed blocks for the next round, and whichever side of the
    // comparison allocates less fresh memory per round looks cheaper than at start-up.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    OffscreenGl gl(width, height);
    if (!gl.ok()) {
        std::fprintf(stderr, "startup_bench: no offscreen GL context\n");
        return 1;
    }
    const double contextMs = monotonicMs();
    double firstFrameMs = 0;
    {
        Kaleidoscope kaleidoscope(width, height);
        const double builtMs = monotonicMs();
        kaleidoscope.renderFrame(true);
        glFinish();
        firstFrameMs = monotonicMs();
        std::printf("native start-up at %d x %d, ms after the process was started:\n", width,
                    height);
        std::printf("  main entered %8.2f\n  context made %8.2f\n  show set up  %8.2f\n"
                    "  first frame  %8.2f\n",
                    mainMs - launchMs, contextMs - launchMs, builtMs - launchMs,
                    firstFrameMs - launchMs);
    }
    atlasFigures(repeats);
    return 0;
}
