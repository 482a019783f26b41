// Test JPEG images: pictures, compression to memory and plain decoding with the library.
#include "jpeg_fixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// The new samples are all zero, since resize value-initialises them. Each factor is widened before
// multiplying, so the product is not formed in int; negative dimensions would turn into huge
// sizes.
Picture blankPicture(int width, int height, int components)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.components = components;
    picture.samples.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                           static_cast<std::size_t>(components));
    return picture;
}

// Rows are packed with no padding, so a pixel's offset is (y * width + x) * components: at width 4
// with 3 components, pixel (1, 2) is index 9 and starts at byte 27. Coordinates are not checked,
// and the pointer lasts only until samples is resized.
unsigned char* samplesAt(Picture& picture, int x, int y)
{
    const std::size_t index =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
        static_cast<std::size_t>(x);
    return picture.samples.data() + index * static_cast<std::size_t>(picture.components);
}

}  // namespace

Picture quadrantPicture(int width, int height)
{
    static const unsigned char colours[4][3] = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    Picture picture = blankPicture(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The row half adds 0 or 2 and the column half 0 or 1, giving an index into colours.
            // Halves round down, so at width 5 columns 0 and 1 are left and 2 to 4 are right.
            const int quadrant = (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1);
            unsigned char* rgb = samplesAt(picture, x, y);
            for (int i = 0; i < 3; ++i)
                rgb[i] = colours[quadrant][i];
        }
    return picture;
}

Picture quadrantMask(int width, int height)
{
    // Splits at the same rounded-down halves as quadrantPicture, so for equal sizes the black area
    // covers exactly the yellow quadrant.
    Picture picture = blankPicture(width, height, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *samplesAt(picture, x, y) = (x >= width / 2 && y >= height / 2) ? 0 : 255;
    return picture;
}

Picture noisePicture(int width, int height, int components)
{
    Picture picture = blankPicture(width, height, components);
    // The fixed seed makes equal dimensions give identical samples on every run.
    unsigned state = 12345u;
    for (unsigned char& sample : picture.samples) {
        state = state * 1103515245u + 12345u;
        // Takes bits 23 to 30 of the state, because the low bits of such a generator repeat after
        // short periods.
        sample = static_cast<unsigned char>(state >> 23);
    }
    return picture;
}

Picture flatMask(int width, int height, unsigned char value)
{
    Picture picture = blankPicture(width, height, 1);
    for (unsigned char& sample : picture.samples)
        sample = value;
    return picture;
}

// The library's default error exit ends the process with its message: fixtures are valid.
Bytes encodeJpeg(const Picture& picture, bool progressive)
{
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before the create call, which already reports failures
    // through it.
    compressor.err = jpeg_std_error(&errors);
    jpeg_CreateCompress(&compressor, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    // A null buffer with size 0 makes the library allocate the output itself, and grow it as
    // needed; freeing it is left to this function.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = static_cast<JDIMENSION>(picture.width);
    compressor.image_height = static_cast<JDIMENSION>(picture.height);
    compressor.input_components = picture.components;
    // Must be set before jpeg_set_defaults, which picks the JPEG colour space and sampling from
    // it.
    compressor.in_color_space = picture.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    const std::size_t rowSamples =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.components);
    while (compressor.next_scanline < compressor.image_height) {
        // The compressor only reads its input rows.
        JSAMPROW row =
            const_cast<JSAMPROW>(picture.samples.data() + compressor.next_scanline * rowSamples);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    // Buffer and size are final only once compression has finished. Destroying the compressor does
    // not release the buffer, hence the copy here and the separate free.
    Bytes jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return jpeg;
}

Picture decodeJpeg(const Bytes& jpeg)
{
    jpeg_decompress_struct decompressor{};
    jpeg_error_mgr errors{};
    decompressor.err = jpeg_std_error(&errors);
    jpeg_CreateDecompress(&decompressor, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    // The library reads straight from these bytes without copying them, so they must stay alive
    // until decoding ends.
    jpeg_mem_src(&decompressor, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    // The output dimensions and component count are settled by jpeg_start_decompress, so the
    // picture can only be sized after it.
    Picture picture =
        blankPicture(static_cast<int>(decompressor.output_width),
                     static_cast<int>(decompressor.output_height), decompressor.output_components);
    while (decompressor.output_scanline < decompressor.output_height) {
        JSAMPROW row = samplesAt(picture, 0, static_cast<int>(decompressor.output_scanline));
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return picture;
}

std::size_t markerOffset(const Bytes& jpeg, unsigned char code)
{
    // Walks the marker segments after the start-of-image marker up to the first scan.
    std::size_t at = 2;
    // The bound keeps the marker code and both length bytes inside the stream.
    while (at + 3 < jpeg.size() && jpeg[at] == 0xFF) {
        // Tested before the scan check, so a search for 0xDA itself finds the first scan.
        if (jpeg[at + 1] == code)
            return at;
        if (jpeg[at + 1] == 0xDA)
            break;
        // The big-endian length counts its own two bytes but not the two marker bytes: length
        // bytes 0x00 0x10 give 16, so the step is 18 and a segment at 2 leads to one at 20.
        at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    }
    return jpeg.size();
}

// The length must not exceed jpeg.size(); any offset from markerOffset on the same stream meets
// this.
Bytes cutCopy(const Bytes& jpeg, std::size_t length)
{
    Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(length));
    cut.shrink_to_fit();
    return cut;
}

// Expects three components in colour and one in mask, with at least as many mask pixels, since
// only colour's size is used. Pixel 2 takes colour samples 6 to 8 into bytes 8 to 10 and mask
// sample 2 into byte 11.
Bytes interleave(const Picture& colour, const Picture& mask)
{
    const std::size_t pixels =
        static_cast<std::size_t>(colour.width) * static_cast<std::size_t>(colour.height);
    Bytes rgba(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            rgba[4 * i + k] = colour.samples[3 * i + k];
        rgba[4 * i + 3] = mask.samples[i];
    }
    return rgba;
}
