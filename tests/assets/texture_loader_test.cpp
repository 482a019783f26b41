// Loads that must fail, each from small fixtures registered as resources: nothing is
// uploaded, and what the record holds afterwards is what the failure point allows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "assets/texture_loader.h"
#include "jpeg_fixtures.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/test_seams.h"

namespace {

constexpr const char* colourName = "TEST_COLOUR";
constexpr const char* maskName = "TEST_MASK";

Bytes colour32x16() { return encodeJpeg(quadrantPicture(32, 16)); }
Bytes mask32x16() { return encodeJpeg(quadrantMask(32, 16)); }
Bytes none() { return {}; }
Bytes notAJpeg() { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}; }

// A valid header whose frame claims 12-bit samples, which the library does not decode.
Bytes twelveBitPrecision(Bytes jpeg)
{
    const std::size_t frame = markerOffset(jpeg, 0xC0);
    if (frame + 4 < jpeg.size())
        jpeg[frame + 4] = 12;
    return jpeg;
}
Bytes colourBadPrecision() { return twelveBitPrecision(colour32x16()); }
Bytes maskBadPrecision() { return twelveBitPrecision(mask32x16()); }

Bytes cutBeforeScan(const Bytes& jpeg) { return cutCopy(jpeg, markerOffset(jpeg, 0xDA)); }
Bytes colourCutBeforeScan() { return cutBeforeScan(colour32x16()); }
Bytes maskCutBeforeScan() { return cutBeforeScan(mask32x16()); }

Bytes colourOneComponent() { return encodeJpeg(flatMask(32, 16, 200)); }
Bytes colourNotPowerOfTwo() { return encodeJpeg(quadrantPicture(24, 16)); }
// Masks of another size than the 32 x 16 colour picture, each side still a power of two.
Bytes mask16x16() { return encodeJpeg(quadrantMask(16, 16)); }
Bytes mask64x16() { return encodeJpeg(quadrantMask(64, 16)); }
Bytes mask32x32() { return encodeJpeg(quadrantMask(32, 32)); }
Bytes mask32x8() { return encodeJpeg(quadrantMask(32, 8)); }
Bytes maskThreeComponents() { return encodeJpeg(quadrantPicture(32, 16)); }

struct FailureCase {
    const char* name;
    Bytes (*colour)();
    Bytes (*mask)();
    bool colourDecoded;   // the colour image sits in the pixel buffer afterwards
    const char* message;  // what the library writes on its way to the recovery point, or ""
};

// Test names and messages show the case by its name.
void PrintTo(const FailureCase& entry, std::ostream* out) { *out << entry.name; }

const FailureCase kFailureCases[] = {
    {"ColourMissing", none, mask32x16, false, ""},
    {"ColourNotAJpeg", notAJpeg, mask32x16, false, "Not a JPEG file"},
    {"ColourTwelveBit", colourBadPrecision, mask32x16, false, "precision 12"},
    {"ColourCutBeforeItsScan", colourCutBeforeScan, mask32x16, false, "missing SOS marker"},
    {"ColourOneComponent", colourOneComponent, mask32x16, false, ""},
    {"ColourNotPowerOfTwo", colourNotPowerOfTwo, mask32x16, false, ""},
    {"MaskMissing", colour32x16, none, true, ""},
    {"MaskNotAJpeg", colour32x16, notAJpeg, true, "Not a JPEG file"},
    {"MaskTwelveBit", colour32x16, maskBadPrecision, true, "precision 12"},
    {"MaskCutBeforeItsScan", colour32x16, maskCutBeforeScan, true, "missing SOS marker"},
    // A mask of another size fails before its rows are stored, which go at its own width
    // and height: a wider or taller one would run past the colour picture's buffer.
    {"MaskNarrower", colour32x16, mask16x16, true, ""},
    {"MaskWider", colour32x16, mask64x16, true, ""},
    {"MaskTaller", colour32x16, mask32x32, true, ""},
    {"MaskShorter", colour32x16, mask32x8, true, ""},
    {"MaskThreeComponents", colour32x16, maskThreeComponents, true, ""},
};

std::vector<std::string> loggedLines;

void captureLine(const char* line) { loggedLines.emplace_back(line); }

class FailedLoad : public ::testing::TestWithParam<FailureCase> {
  protected:
    void SetUp() override
    {
        loggedLines.clear();
        platform::setLogSink(captureLine);
    }

    void TearDown() override
    {
        platform::setLogSink(platform::logToStandardError);
        platform::overrideResource(colourName, nullptr, 0);
        platform::overrideResource(maskName, nullptr, 0);
    }

    static void registerFixture(const char* name, const Bytes& bytes)
    {
        platform::overrideResource(name, bytes.empty() ? nullptr : bytes.data(),
                                   static_cast<std::uint32_t>(bytes.size()));
    }

    Bytes colour, mask;
};

TEST_P(FailedLoad, ReturnsFalseWithoutATexture)
{
    const FailureCase& c = GetParam();
    colour = c.colour();
    mask = c.mask();
    registerFixture(colourName, colour);
    registerFixture(maskName, mask);

    TextureImage image;
    ::testing::internal::CaptureStderr();
    const bool loaded = loadMaskedJpegTexture(image, colourName, maskName);
    const std::string message = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(loaded);
    EXPECT_EQ(image.textureName, 0u);
    // One line for a developer, naming the picture that failed; the JPEG library's own
    // message, if any, went to standard error as before.
    ASSERT_EQ(loggedLines.size(), 1u);
    const std::string failed =
        std::string("texture ") + (c.colourDecoded ? maskName : colourName) + " not loaded: ";
    EXPECT_EQ(loggedLines[0].rfind(failed, 0), 0u) << loggedLines[0];
    EXPECT_NE(loggedLines[0].find("; drawing untextured"), std::string::npos) << loggedLines[0];
    if (*c.message)
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    else
        EXPECT_EQ(message, "");

    if (c.colourDecoded) {
        // Colour repacked top row first, alpha still zero; the buffer stays for its owner.
        ASSERT_NE(image.pixels, nullptr);
        EXPECT_EQ(image.width, 32);
        EXPECT_EQ(image.height, 16);
        EXPECT_EQ(image.bitsPerPixel, 32);
        const Bytes expected = interleave(decodeJpeg(colour), flatMask(32, 16, 0));
        const Bytes actual(image.pixels, image.pixels + expected.size());
        EXPECT_EQ(actual, expected);
    } else {
        EXPECT_EQ(image.pixels, nullptr);
    }
    releaseTexturePixels(image);
    EXPECT_EQ(image.pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FailedLoad, ::testing::ValuesIn(kFailureCases),
                         [](const auto& entry) { return std::string(entry.param.name); });

}  // namespace
