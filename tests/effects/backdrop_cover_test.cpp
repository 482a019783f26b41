// The turning backdrop on views of every shape, read back from Mesa: on views wider than its
// quad covers as it turns (21:9, 32:9 and a phone in landscape) the clear colour never shows
// at any angle, and where the quad covers as it is (4:3, 16:10, 16:9) whole frames of the
// show stay the ones the renderer has always drawn there, byte for byte.
#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "render/show_steps.h"
#include "tests/effects/photo_fixture.h"

namespace {

std::string sizeName(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

struct ViewCase {
    int width;
    int height;
    std::uint32_t seed;
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << sizeName(c.width, c.height); }

// At 2520 × 1080, seed 1766000123, 30 s in, the quad drawn as it is leaves the top-left corner
// bare; the other shapes here it leaves bare too, all but 16:9, which it covers.
const ViewCase kViewCases[] = {
    {2520, 1080, 1766000123u},  // 21:9
    {840, 360, 4242u},          // 21:9
    {3840, 1080, 1u},           // 32:9
    {1280, 360, 1766000123u},   // 32:9
    {1170, 540, 4242u},         // 19.5:9, a phone in landscape
    {1280, 720, 1u},            // 16:9
};

class ClearColourTest : public PhotoTest, public ::testing::WithParamInterface<ViewCase> {
  protected:
    ClearColourTest() : PhotoTest(GetParam().width, GetParam().height, GetParam().seed) {}

    // Pixels of the picture that show the clear colour, pure green here (the backdrop never
    // has green, and no sprite is pure green).
    std::size_t clearPixels() const
    {
        const std::vector<std::uint8_t> rgb = gl->readRgbTopDown();
        std::size_t count = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] == 0 && rgb[i + 1] == 255 && rgb[i + 2] == 0)
                ++count;
        return count;
    }
};

TEST_P(ClearColourTest, NeverShowsAsTheBackdropTurns)
{
    // The effect set its clear colour once, as it started; every frame's clear uses this one.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    // 30 s at 8 degrees a second: the quad turns through 240 degrees, 2 degrees a frame.
    int exposedFrames = 0;
    std::int64_t firstMs = -1;
    std::size_t firstCount = 0;
    for (std::int64_t ms = 0; ms <= 30000; ms += 250) {
        setSceneMilliseconds(ms);
        ASSERT_TRUE(kaleidoscope->renderFrame(true));
        const std::size_t count = clearPixels();
        if (count == 0)
            continue;
        if (exposedFrames++ == 0) {
            firstMs = ms;
            firstCount = count;
        }
    }
    EXPECT_EQ(exposedFrames, 0) << "the first at " << firstMs << " ms, " << firstCount
                                << " pixels of the clear colour";
}

std::string viewName(const ::testing::TestParamInfo<ViewCase>& c)
{
    return sizeName(c.param.width, c.param.height);
}

INSTANTIATE_TEST_SUITE_P(Views, ClearColourTest, ::testing::ValuesIn(kViewCases), viewName);

// FNV-1a, 64 bits, over the frame's RGB bytes as render_show writes them.
std::uint64_t checksum(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3u;
    }
    return hash;
}

struct ShowFrame {
    int width;
    int height;
    std::uint32_t seed;
    bool mirrors;
    std::int64_t ms;
    std::uint64_t checksum;
};

// render_show's frames (--size, --seed, --mirrors, --times) on shapes where the backdrop is
// drawn as it is: the bytes the renderer has always drawn there on Debian 12's Mesa llvmpipe,
// which draws the same bytes run after run.
const ShowFrame kShowFrames[] = {
    {800, 600, 1766000123u, true, 0, 0x3a3edc7ca15753c0u},
    {800, 600, 1766000123u, true, 3500, 0xb7a180d5ecaa4563u},
    {800, 600, 1766000123u, true, 12500, 0x4aa07acedabe08c5u},
    {800, 600, 4242u, false, 10, 0x9aaef89ca976f2fdu},
    {800, 600, 4242u, false, 7250, 0xeef99b570c29f866u},
    {1280, 800, 1766000123u, true, 0, 0xcf102cdd16d61dd6u},
    {1280, 800, 1766000123u, true, 3500, 0xa28a0d7da97edd1cu},
    {1280, 800, 1766000123u, true, 12500, 0x0e6bc5080b0fad0du},
    {1280, 800, 4242u, false, 10, 0xedc4c342635670c9u},
    {1280, 800, 4242u, false, 7250, 0x0b2b16fff0c3f875u},
    {1280, 720, 1766000123u, true, 0, 0x539eb31e19cfa1ddu},
    {1280, 720, 1766000123u, true, 3500, 0xd05a8e78174144f9u},
    {1280, 720, 1766000123u, true, 12500, 0xd4297768fc41d8aeu},
    {1280, 720, 4242u, false, 10, 0xa7f4ae21fe4413abu},
    {1280, 720, 4242u, false, 7250, 0x71479e826b883cccu},
    {1920, 1080, 1766000123u, true, 0, 0x2a68b141d303f8cdu},
    {1920, 1080, 1766000123u, true, 3500, 0x6f8d79ec62e1e41au},
    {1920, 1080, 1766000123u, true, 12500, 0x9b594623b073fc2du},
    {1920, 1080, 4242u, false, 10, 0x224c9e830a33ae46u},
    {1920, 1080, 4242u, false, 7250, 0x8891122a6af4993eu},
    // The widest common screen the quad still covers as it is, a little past 16:9.
    {1366, 768, 1u, true, 5000, 0xb29d3bb2ba2a591du},
};

void PrintTo(const ShowFrame& c, std::ostream* out)
{
    *out << sizeName(c.width, c.height) << " seed " << c.seed << " at " << c.ms << " ms";
}

class UnchangedFrameTest : public PhotoTest, public ::testing::WithParamInterface<ShowFrame> {
  protected:
    UnchangedFrameTest() : PhotoTest(GetParam().width, GetParam().height, GetParam().seed) {}
};

TEST_P(UnchangedFrameTest, StaysByteIdentical)
{
    const ShowFrame& frame = GetParam();
    ShowSteps steps;
    steps.drawTo(*kaleidoscope, frame.mirrors, frame.ms);
    const std::uint64_t drawn = checksum(gl->readRgbTopDown());
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016" PRIx64 "u", drawn);
    EXPECT_EQ(drawn, frame.checksum) << "the frame drawn is " << hex;
}

std::string frameName(const ::testing::TestParamInfo<ShowFrame>& c)
{
    const ShowFrame& frame = c.param;
    return sizeName(frame.width, frame.height) + "_seed" + std::to_string(frame.seed) +
           (frame.mirrors ? "_on_" : "_off_") + std::to_string(frame.ms) + "ms";
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnchangedFrameTest, ::testing::ValuesIn(kShowFrames), frameName);

}  // namespace
