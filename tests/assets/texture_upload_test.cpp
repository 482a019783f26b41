// Loads that succeed and the texture upload, on an offscreen Mesa context: the texels read
// back, and the picture a textured quad shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "assets/texture_loader.h"
#include "jpeg_fixtures.h"
#include "offscreen/offscreen_gl.h"
#include "platform/resources.h"
#include "platform/test_seams.h"

namespace {

// The fixture registers its JPEG pair under these two names, loads by them and clears them again
// in TearDown, so the three places must keep using the same pair.
constexpr const char* colourName = "TEST_COLOUR";
constexpr const char* maskName = "TEST_MASK";

// The contexts here are tiny: llvmpipe rasterises on the calling thread unless told otherwise.
// Set before any context exists, since the driver reads it when it starts.
const int rasteriserThreads = setenv("LP_NUM_THREADS", "0", 0);

// The bound 2D texture's level 0, read back as RGBA, rows in upload order.
Bytes boundTexels(int width, int height)
{
    // Four bytes per texel, widened before multiplying; a 1024 x 512 texture needs 2097152 bytes.
    Bytes texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // This reads whatever texture is bound, so callers depend on the load leaving its new texture
    // bound.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Like boundTexels, this asks about level 0 of the bound texture. If GL rejects the query, the
// value stays 0 and the caller's comparison fails.
GLint levelParameter(GLenum name)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    return value;
}

// Each test gets its own fixture object and therefore its own context. TearDown clears the
// registrations while colour and mask still exist, because members are destroyed only after it has
// run.
class TextureGl : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no GL call is made without a
    // working context.
    void SetUp() override { ASSERT_TRUE(gl.ok()); }
    void TearDown() override
    {
        platform::overrideResource(colourName, nullptr, 0);
        platform::overrideResource(maskName, nullptr, 0);
    }

    // Registers the pair and loads it, the library's messages captured.
    bool load(TextureImage& image)
    {
        // The test must have filled colour and mask before calling load.
        platform::overrideResource(colourName, colour.data(),
                                   static_cast<std::uint32_t>(colour.size()));
        platform::overrideResource(maskName, mask.data(), static_cast<std::uint32_t>(mask.size()));
        ::testing::internal::CaptureStderr();
        const bool loaded = loadMaskedJpegTexture(image, colourName, maskName);
        // The capture ends whether or not the load succeeded; GoogleTest allows only one stderr
        // capture at a time.
        messages = ::testing::internal::GetCapturedStderr();
        return loaded;
    }

    // The size equals the quad test's viewport and its 32 x 16 picture, which gives one texel per
    // pixel.
    OffscreenGl gl{32, 16};
    Bytes colour, mask;
    std::string messages;
};

TEST_F(TextureGl, StoredAtlasBecomesOneRgbaTextureWithTheMaskAsAlpha)
{
    const unsigned char* data = nullptr;
    std::uint32_t length = 0;
    ASSERT_TRUE(platform::lockNamedResource("JPEG_ZEZO_RGB", &data, &length))
        << "no atlas colour resource in this build";
    // Copied because data and length are reused for the mask, and decodeJpeg later needs both byte
    // sequences.
    const Bytes storedColour(data, data + length);
    ASSERT_TRUE(platform::lockNamedResource("JPEG_ZEZO_MASK", &data, &length))
        << "no atlas mask resource in this build";
    const Bytes storedMask(data, data + length);

    TextureImage image;
    ASSERT_TRUE(loadMaskedJpegTexture(image, "JPEG_ZEZO_RGB", "JPEG_ZEZO_MASK"));
    EXPECT_NE(image.textureName, 0u);
    // A successful load leaves no pixel buffer behind; after that the picture exists only in the
    // texture.
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 512);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), image.textureName);
    EXPECT_EQ(levelParameter(GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), 1024);
    EXPECT_EQ(levelParameter(GL_TEXTURE_HEIGHT), 512);

    // Texel (s, t) = (0, 0) is the picture's top-left pixel: compare texels spread over
    // the picture, the corners among them, with a plain decode of the two resources.
    const Picture rgb = decodeJpeg(storedColour), grey = decodeJpeg(storedMask);
    ASSERT_EQ(rgb.components, 3);
    ASSERT_EQ(grey.components, 1);
    const Bytes expected = interleave(rgb, grey);
    const Bytes texels = boundTexels(1024, 512);
    int white = 0, black = 0;
    for (int y : {0, 1, 63, 64, 200, 255, 256, 383, 384, 450, 510, 511})
        for (int x : {0, 1, 127, 128, 300, 511, 512, 640, 900, 1022, 1023}) {
            // Row-major offset of the texel's first byte: x = 127, y = 1 gives 4 * (1024 + 127) =
            // 4604.
            const std::size_t at =
                4 * (static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x));
            EXPECT_EQ(0, std::memcmp(&texels[at], &expected[at], 4)) << "texel " << x << "," << y;
        }
    // The alpha is the mask: opaque where the mask is white, clear where it is black.
    for (std::size_t i = 0; i < grey.samples.size(); ++i) {
        // Grey values from 6 to 249 count as neither white nor black; the full comparison at the
        // end still covers them.
        if (grey.samples[i] >= 250) {
            ++white;
            EXPECT_GE(texels[4 * i + 3], 250);
        } else if (grey.samples[i] <= 5) {
            ++black;
            EXPECT_LE(texels[4 * i + 3], 5);
        }
    }
    // More than 26214 texels of each kind must exist. Without this, a mask lacking white or black
    // would pass the loop above with nothing checked.
    EXPECT_GT(white, 1024 * 512 / 20);
    EXPECT_GT(black, 1024 * 512 / 20);
    EXPECT_EQ(texels, expected);
}

TEST_F(TextureGl, QuadShowsThePictureUprightWithTheMaskedPartClear)
{
    colour = encodeJpeg(quadrantPicture(32, 16));
    mask = encodeJpeg(quadrantMask(32, 16));
    TextureImage image;
    ASSERT_TRUE(load(image));
    EXPECT_EQ(messages, "");
    // Both sides start from the same JPEG bytes, so the loss from encoding is in both and the
    // comparison can be exact.
    EXPECT_EQ(boundTexels(32, 16), interleave(decodeJpeg(colour), decodeJpeg(mask)));

    // Texture coordinate (0, 0) at the window's top-left corner, drawn over black.
    glViewport(0, 0, 32, 16);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is 1 and top is 0, so y grows downwards and each vertex can use the same numbers as
    // its texture coordinate.
    glOrtho(0, 1, 1, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Where alpha is 0 the source contributes nothing and the cleared black stays, as expected at
    // (25, 12).
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Under the default modulate mode the texel is multiplied by the current colour, and white
    // leaves it unchanged.
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(0, 0);
    glTexCoord2f(0, 1), glVertex2f(0, 1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(1, 0), glVertex2f(1, 0);
    glEnd();

    struct Seen {
        int x, y;
        int r, g, b;
    };
    // The points lie at least four pixels from the midlines x = 16 and y = 8, away from colours
    // mixed at the quadrant edges. The tolerance of 12 allows for JPEG loss.
    const Seen seen[] = {
        {6, 3, 255, 0, 0}, {25, 3, 0, 255, 0}, {6, 12, 0, 0, 255}, {25, 12, 0, 0, 0}};
    for (const Seen& s : seen) {
        const OffscreenGl::Pixel p = gl.pixel(s.x, s.y);
        EXPECT_NEAR(p.r, s.r, 12) << s.x << "," << s.y;
        EXPECT_NEAR(p.g, s.g, 12) << s.x << "," << s.y;
        EXPECT_NEAR(p.b, s.b, 12) << s.x << "," << s.y;
    }
}

TEST_F(TextureGl, ProgressiveImagesDecodeLikeBaselineOnes)
{
    // The final true asks for progressive encoding, which spreads the coefficients over several
    // scans.
    colour = encodeJpeg(noisePicture(64, 32, 3), true);
    mask = encodeJpeg(noisePicture(64, 32, 1), true);
    TextureImage image;
    ASSERT_TRUE(load(image));
    EXPECT_EQ(messages, "");
    EXPECT_EQ(boundTexels(64, 32), interleave(decodeJpeg(colour), decodeJpeg(mask)));
}

TEST_F(TextureGl, ImageMissingOnlyItsEndMarkerLoadsWhole)
{
    const Bytes whole = encodeJpeg(noisePicture(64, 64, 3));
    // The last two bytes are the end marker, so all the scan data remains. The library warns and
    // carries on, and the result must equal a decode of the uncut file.
    colour = cutCopy(whole, whole.size() - 2);
    mask = encodeJpeg(flatMask(64, 64, 255));
    TextureImage image;
    ASSERT_TRUE(load(image));
    EXPECT_NE(messages.find("Premature end of JPEG file"), std::string::npos) << messages;
    EXPECT_EQ(boundTexels(64, 64), interleave(decodeJpeg(whole), decodeJpeg(mask)));
}

// Cut halfway through its scan: the rows whose data arrived are intact, the rest is what the
// library makes of missing data, and the load still succeeds.
TEST_F(TextureGl, ImageCutInItsScanLoadsWithTheRowsThatArrived)
{
    const Bytes whole = encodeJpeg(noisePicture(64, 64, 3));
    const std::size_t scan = markerOffset(whole, 0xDA);
    // The subtraction below needs a scan marker inside the data.
    ASSERT_LT(scan, whole.size());
    // With the scan marker at 600 in a 5000-byte file, 600 + 4400 / 2 = 2800 bytes are kept.
    colour = cutCopy(whole, scan + (whole.size() - scan) / 2);
    mask = encodeJpeg(flatMask(64, 64, 255));
    TextureImage image;
    ASSERT_TRUE(load(image));
    EXPECT_NE(messages.find("Premature end of JPEG file"), std::string::npos) << messages;
    EXPECT_NE(image.textureName, 0u);
    const Bytes expected = interleave(decodeJpeg(whole), decodeJpeg(mask));
    const Bytes texels = boundTexels(64, 64);
    // That is 4096 bytes, the first 16 of 64 rows, well within the half that arrived.
    const std::size_t firstBand = 16 * 64 * 4;  // one row of 16 x 16 blocks
    EXPECT_TRUE(std::equal(texels.begin(), texels.begin() + firstBand, expected.begin()));
    // Proves that the cut really lost picture data; otherwise the test would show no more than the
    // previous one.
    EXPECT_NE(texels, expected);
}

// One format serves as the expected internal format and as the read-back format; bytesPerPixel
// sizes the buffers and must agree with it.
struct UploadCase {
    const char* name;
    std::int32_t bitsPerPixel;
    GLenum format;
    std::size_t bytesPerPixel;
};

// Test names and messages show the case by its name.
void PrintTo(const UploadCase& entry, std::ostream* out) { *out << entry.name; }

// Twelve is none of the four usual depths and ends up as RGBA, so its buffer needs four bytes per
// pixel, not one and a half.
const UploadCase kUploadCases[] = {
    {"Eight", 8, GL_LUMINANCE, 1},       {"Sixteen", 16, GL_LUMINANCE_ALPHA, 2},
    {"TwentyFour", 24, GL_RGB, 3},       {"ThirtyTwo", 32, GL_RGBA, 4},
    {"TwelveMeansRgba", 12, GL_RGBA, 4},
};

class Upload : public ::testing::TestWithParam<UploadCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }
    OffscreenGl gl{8, 8};
};

TEST_P(Upload, FormatFollowsBitsPerPixelAndPixelsAreReleased)
{
    const UploadCase& c = GetParam();
    constexpr int width = 4, height = 2;
    const std::size_t size = width * height * c.bytesPerPixel;
    TextureImage image;
    image.bitsPerPixel = c.bitsPerPixel;
    image.width = width;
    image.height = height;
    // uploadTexture takes this buffer over and leaves the pointer null, so the test does not free
    // it.
    image.pixels = static_cast<unsigned char*>(std::malloc(size));
    ASSERT_NE(image.pixels, nullptr);
    Bytes uploaded(size);
    // The step of 29 is odd, so the values stay distinct modulo 256 over these at most 32 bytes,
    // and swapped channels or rows would show. Index 9 gives 278, stored as 22.
    for (std::size_t i = 0; i < size; ++i)
        uploaded[i] = image.pixels[i] = static_cast<unsigned char>(17 + 29 * i);

    EXPECT_TRUE(uploadTexture(image));
    EXPECT_EQ(image.pixels, nullptr);
    ASSERT_NE(image.textureName, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), image.textureName);
    EXPECT_EQ(levelParameter(GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(c.format));
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), width);
    EXPECT_EQ(levelParameter(GL_TEXTURE_HEIGHT), height);

    Bytes readBack(size);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, c.format, GL_UNSIGNED_BYTE, readBack.data());
    EXPECT_EQ(readBack, uploaded);

    const GLenum wraps[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    for (GLenum name : wraps) {
        GLint wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &wrap);
        EXPECT_EQ(wrap, GL_CLAMP);
    }
    // GL's default minifying filter uses mipmaps, and a texture with only level 0 would then be
    // incomplete and not be drawn.
    const GLenum filters[] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER};
    for (GLenum name : filters) {
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
    }
    // An error left unread by the upload or by the queries above would show here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// GoogleTest requires these names to be unique and made of letters, digits or underscores, which
// applies to new table entries too.
INSTANTIATE_TEST_SUITE_P(BitsPerPixel, Upload, ::testing::ValuesIn(kUploadCases),
                         [](const auto& entry) { return std::string(entry.param.name); });

}  // namespace
