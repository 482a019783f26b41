// Whole frames of the show at 1920 × 1080 with the real atlas, read back from Mesa: the
// tiles are cut out of their black surround, the mirrors make the picture symmetric, and
// without mirrors one unclipped copy is drawn beside its red outline. Without the atlas
// the show runs on with plain quads.
#include <cmath>

#include "platform/resources.h"
#include "platform/test_seams.h"
#include "render/test_seams.h"
#include "tests/effects/photo_fixture.h"
#include "tests/effects/picture.h"

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
constexpr int sameColour = 3;  // tolerance for "the same pixel" between two renders

struct ResourceBytes {
    const unsigned char* data = nullptr;
    std::uint32_t length = 0;
    bool present(const char* name) { return platform::lockNamedResource(name, &data, &length); }
};

// The fraction of `pixels` whose colour `picture` repeats at `mapped(x, y)`.
template <typename Map>
double matchingFraction(const Picture& picture, const std::vector<int>& pixels, Map mapped,
                        int tolerance)
{
    int matches = 0;
    int counted = 0;
    for (const int index : pixels) {
        const int x = index % picture.width;
        const int y = index / picture.width;
        int mx = 0;
        int my = 0;
        mapped(x, y, mx, my);
        if (mx < 0 || my < 0 || mx >= picture.width || my >= picture.height)
            continue;
        ++counted;
        if (colourDistance(picture.at(x, y), picture.at(mx, my)) <= tolerance)
            ++matches;
    }
    return counted ? static_cast<double>(matches) / counted : 0.0;
}

class PhotoFrameTest : public PhotoTest {
  protected:
    PhotoFrameTest() : PhotoTest(frameWidth, frameHeight) {}

    void SetUp() override
    {
        ASSERT_TRUE(colour.present(atlasColourResource))
            << "no atlas colour resource in this build";
        ASSERT_TRUE(mask.present(atlasMaskResource)) << "no atlas mask resource in this build";
        PhotoTest::SetUp();
        ASSERT_NE(effect().atlasImage->textureName, 0u);
    }

    void TearDown() override
    {
        if (colour.data) {
            platform::overrideResource(atlasColourResource, colour.data, colour.length);
            platform::overrideResource(atlasMaskResource, mask.data, mask.length);
        }
        PhotoTest::TearDown();
    }

    // A new show from scene time 0, as the saver starts one.
    void restartShow()
    {
        kaleidoscope.reset();
        resetRendererState();
        setSceneMilliseconds(0);
        kaleidoscope = std::make_unique<Kaleidoscope>(viewWidth, viewHeight);
    }

    // The show's frames every 250 ms up to the given time; the last one read back.
    Picture showAt(std::int64_t ms, bool mirrors)
    {
        for (std::int64_t t = 0; t <= ms; t += 250) {
            setSceneMilliseconds(t);
            kaleidoscope->renderFrame(mirrors);
        }
        return Picture::read(*gl);
    }

    // The backdrop alone at the current scene time, under the frame's camera.
    Picture backdropNow()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        effect().beginDraw();
        effect().endDraw();
        return Picture::read(*gl);
    }

    // Indices of the pixels where `picture` shows something other than `backdrop`.
    static std::vector<int> contentPixels(const Picture& picture, const Picture& backdrop)
    {
        std::vector<int> pixels;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (colourDistance(picture.at(x, y), backdrop.at(x, y)) > sameColour)
                    pixels.push_back(y * picture.width + x);
        return pixels;
    }

    // Whether (x, y) lies on a sprite's square as drawn unclipped (its bounding circle on
    // screen, a little enlarged).
    bool onSomeSprite(int x, int y) const
    {
        const double focal = frameHeight / 2.0;  // 90-degree vertical field of view
        for (int b = 0; b < spriteCount; ++b) {
            const Sprite& s = activePhotoEffect->sprites[static_cast<std::size_t>(b)];
            const double distance = 5.5 - s.position.z;
            const double cx = frameWidth / 2.0 + s.position.x * focal / distance;
            const double cy = frameHeight / 2.0 - s.position.y * focal / distance;
            const double radius = s.size * std::sqrt(2.0) * focal / distance + 3.0;
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius)
                return true;
        }
        return false;
    }

    // Distance in pixels from (x, y) to the screen image of the wedge triangle's outline.
    double distanceToOutline(int x, int y) const
    {
        const MirrorWedge& w = *scene().currentWedge;
        const double focal = frameHeight / 2.0;
        const double corners[3][2] = {
            {w.apex.x, w.apex.y}, {w.edgeStart.x, w.edgeStart.y}, {w.edgeEnd.x, w.edgeEnd.y}};
        double px[3];
        double py[3];
        for (int i = 0; i < 3; ++i) {
            px[i] = frameWidth / 2.0 + corners[i][0] * focal / 5.5;
            py[i] = frameHeight / 2.0 - corners[i][1] * focal / 5.5;
        }
        double nearest = 1e9;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const double dx = px[j] - px[i];
            const double dy = py[j] - py[i];
            const double qx = x + 0.5 - px[i];
            const double qy = y + 0.5 - py[i];
            double t = (qx * dx + qy * dy) / (dx * dx + dy * dy);
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            nearest = std::min(nearest, std::hypot(qx - t * dx, qy - t * dy));
        }
        return nearest;
    }

    ResourceBytes colour;
    ResourceBytes mask;
};

// Five seconds in: every sprite has moved on, some have respawned, the director has stepped.
constexpr std::int64_t frameMs = 5000;

TEST_F(PhotoFrameTest, TilesAreCutOutOverTheBackdrop)
{
    const Picture textured = showAt(frameMs, true);
    ASSERT_FALSE(angleMorph.active);
    const Picture backdrop = backdropNow();

    // The same show with the atlas gone: the same quads, drawn solid.
    platform::overrideResource(atlasColourResource, nullptr, 0);
    restartShow();
    const Picture solid = showAt(frameMs, true);
    ASSERT_EQ(effect().atlasImage->textureName, 0u);

    const std::vector<int> quads = contentPixels(solid, backdrop);
    ASSERT_GT(quads.size(), 20000u);
    std::size_t transparent = 0;
    std::size_t pictured = 0;
    for (const int index : quads) {
        const int x = index % frameWidth;
        const int y = index / frameWidth;
        if (colourDistance(textured.at(x, y), backdrop.at(x, y)) <= sameColour)
            ++transparent;  // masked out: the backdrop shows through
        else if (colourDistance(textured.at(x, y), solid.at(x, y)) > 16)
            ++pictured;  // the tile's own picture, not the plain quad colour
    }
    EXPECT_GT(transparent, quads.size() / 10) << "masked-out parts should be transparent";
    EXPECT_GT(pictured, quads.size() / 5) << "tiles should show their texture";

    // Nothing is drawn outside the quads.
    const std::vector<int> drawn = contentPixels(textured, backdrop);
    std::size_t outside = 0;
    for (const int index : drawn)
        if (colourDistance(solid.at(index % frameWidth, index / frameWidth),
                           backdrop.at(index % frameWidth, index / frameWidth)) <= sameColour)
            ++outside;
    EXPECT_LT(outside, drawn.size() / 100);
}

TEST_F(PhotoFrameTest, MirrorsMakeThePictureSymmetric)
{
    const Picture frame = showAt(frameMs, true);
    ASSERT_FALSE(angleMorph.active);  // an odd slot count while morphing breaks symmetry
    const Picture backdrop = backdropNow();
    const std::vector<int> content = contentPixels(frame, backdrop);
    ASSERT_GT(content.size(), 20000u);

    // Across the wedge's first edge: the vertical line through the centre.
    const auto acrossFirstEdge = [](int x, int y, int& mx, int& my) {
        mx = frameWidth - 1 - x;
        my = y;
    };
    EXPECT_GT(matchingFraction(frame, content, acrossFirstEdge, 16), 0.99);

    // Across the second edge, (270 + angle) degrees counter-clockwise from +x.
    const double theta = (270.0 + scene().currentWedge->angle) * 3.14159265358979 / 180.0;
    const double dx = std::cos(theta);
    const double dy = -std::sin(theta);  // screen y runs down
    const auto acrossSecondEdge = [dx, dy](int x, int y, int& mx, int& my) {
        const double vx = x + 0.5 - frameWidth / 2.0;
        const double vy = y + 0.5 - frameHeight / 2.0;
        const double along = vx * dx + vy * dy;
        mx = static_cast<int>(std::floor(2 * along * dx - vx + frameWidth / 2.0));
        my = static_cast<int>(std::floor(2 * along * dy - vy + frameHeight / 2.0));
    };
    EXPECT_GT(matchingFraction(frame, content, acrossSecondEdge, 32), 0.97);

    // The same show without mirrors has no such symmetry: the measure can tell.
    restartShow();
    const Picture single = showAt(frameMs, false);
    const std::vector<int> singleContent = contentPixels(single, backdrop);
    EXPECT_LT(matchingFraction(single, singleContent, acrossFirstEdge, 16), 0.6);
}

TEST_F(PhotoFrameTest, WithoutMirrorsOneCopyIsDrawnBesideTheRedOutline)
{
    const Picture frame = showAt(frameMs, false);
    const Picture backdrop = backdropNow();
    std::size_t content = 0;
    std::size_t strays = 0;
    std::size_t outline = 0;
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            const std::uint8_t* p = frame.at(x, y);
            if (colourDistance(p, backdrop.at(x, y)) <= sameColour)
                continue;
            ++content;
            const bool red = p[0] >= 200 && p[1] <= 40 && p[2] <= 40;
            if (red && distanceToOutline(x, y) <= 2.0)
                ++outline;
            else if (!onSomeSprite(x, y))
                ++strays;
        }
    }
    EXPECT_GT(content, 10000u);
    EXPECT_GT(outline, 300u);  // the triangle's edges, where no sprite covers them
    EXPECT_EQ(strays, 0u) << "content outside the one copy's sprites";

    // With mirrors the copies reach far beyond the one copy's sprites.
    restartShow();
    const Picture mirrored = showAt(frameMs, true);
    std::size_t beyond = 0;
    for (const int index : contentPixels(mirrored, backdrop))
        if (!onSomeSprite(index % frameWidth, index / frameWidth))
            ++beyond;
    EXPECT_GT(beyond, 1000u);
}

// Without one of the atlas pictures the show runs on with untextured quads. A missing mask
// fails the load after the colour picture was decoded: its pixel buffer must not linger.
class MissingAtlasTest : public PhotoTest, public ::testing::WithParamInterface<const char*> {
  protected:
    MissingAtlasTest() : PhotoTest(320, 240) {}
    void SetUp() override
    {
        restore = missing.present(GetParam());
        platform::overrideResource(GetParam(), nullptr, 0);
        PhotoTest::SetUp();
    }
    void TearDown() override
    {
        PhotoTest::TearDown();
        if (restore)
            platform::overrideResource(GetParam(), missing.data, missing.length);
    }
    ResourceBytes missing;
    bool restore = false;
};

TEST_P(MissingAtlasTest, ShowRunsWithPlainQuads)
{
    PhotoEffect& fx = effect();
    ASSERT_NE(fx.atlasImage, nullptr);
    EXPECT_EQ(fx.atlasImage->textureName, 0u);
    EXPECT_EQ(fx.atlasImage->pixels, nullptr);
    // 20 s of show in 10 ms frames: every sprite respawns, the director cycles.
    for (std::int64_t ms = 0; ms <= 20000; ms += 10) {
        setSceneMilliseconds(ms);
        ASSERT_TRUE(kaleidoscope->renderFrame(true));
    }
    EXPECT_GT(fx.cycleLength, 0);
    const Picture frame = Picture::read(*gl);
    std::size_t white = 0;
    std::size_t coloured = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* p = frame.at(x, y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                ++white;  // a photograph cell's quad, untextured
            if (p[1] > 0)
                ++coloured;  // the backdrop never has green
        }
    }
    bool photographShown = false;
    for (int b = 0; b < spriteCount; ++b)
        photographShown = photographShown || fx.sprites[static_cast<std::size_t>(b)].cell < 24;
    ASSERT_TRUE(photographShown);  // holds for the fixture's seed
    EXPECT_GT(white, 100u);
    EXPECT_GT(coloured, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Pictures, MissingAtlasTest,
                         ::testing::Values(atlasColourResource, atlasMaskResource));

}  // namespace
