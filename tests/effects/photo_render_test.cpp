// What the photo effect puts on screen, read back from Mesa: the backdrop's colours and
// turn, sprite quads with their cell windows and tints, overlapping sprites blended in the
// order they are drawn, and whole frames with the real atlas (cut-outs, mirror symmetry, the
// single outlined copy) and without it.
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/resources.h"
#include "render/mirror_wedge.h"
#include "render/polygon_count.h"
#include "tests/effects/photo_fixture.h"
#include "tests/effects/picture.h"

namespace {

// Draws beginDraw's backdrop (then endDraw) with the whole 64 × 64 quad in view.
class BackdropTest : public PhotoTest {
  protected:
    Picture drawBackdropAt(float seconds)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-32.0, 32.0, -32.0, 32.0, 0.0, 20.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        scene().sceneTime = seconds;
        // Twice: the second time face culling is on from the first, as in every later frame.
        for (int pass = 0; pass < 2; ++pass) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            effect().beginDraw();
            effect().endDraw();
        }
        return Picture::read(*gl);
    }
};

struct BackdropCase {
    float seconds;
    // Pixels on the edge that stays black and on the edge that takes the colour.
    int blackX, blackY, colourX, colourY;
    float red, blue;  // the colour edge, 0..1
};

const BackdropCase kBackdropCases[] = {
    // At 0 the quad is unturned: black along the top, (0.125, 0, 0.25) along the bottom.
    {0.0f, 32, 0, 32, 63, 0.125f, 0.25f},
    // 11.25 s is 90 degrees counter-clockwise: the black edge is on the left.
    {11.25f, 0, 32, 63, 32, static_cast<float>((std::sin(1.125) + 1.0) / 8.0),
     static_cast<float>((std::cos(1.125) + 1.0) / 8.0)},
};

class BackdropEdgeTest : public BackdropTest, public ::testing::WithParamInterface<BackdropCase> {};

TEST_P(BackdropEdgeTest, GradesFromBlackToTheTimeColour)
{
    const BackdropCase& c = GetParam();
    const Picture picture = drawBackdropAt(c.seconds);
    const std::uint8_t* black = picture.at(c.blackX, c.blackY);
    EXPECT_LE(black[0], 1);
    EXPECT_EQ(black[1], 0);
    EXPECT_LE(black[2], 1);
    // The pixel centre lies half a pixel inside the edge: 63.5/64 of the colour.
    const std::uint8_t* colour = picture.at(c.colourX, c.colourY);
    EXPECT_NEAR(colour[0], c.red * 255.0 * 63.5 / 64.0, 1.5);
    EXPECT_EQ(colour[1], 0);
    EXPECT_NEAR(colour[2], c.blue * 255.0 * 63.5 / 64.0, 1.5);
    const std::uint8_t* middle = picture.at(32, 32);
    EXPECT_NEAR(middle[2], c.blue * 255.0 * 0.5, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Times, BackdropEdgeTest, ::testing::ValuesIn(kBackdropCases));

// A 1024 × 512 atlas in which every texel of cell c has red 8·c + 4, green 60 in the cell's
// top half and 180 in its bottom half, blue 60 in its left half and 180 in its right half.
GLuint makeCodedAtlas()
{
    std::vector<std::uint8_t> texels(1024u * 512u * 4u);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 1024; ++x) {
            std::uint8_t* t =
                &texels[(static_cast<std::size_t>(y) * 1024u + static_cast<std::size_t>(x)) * 4u];
            const int cell = x / 128 + 8 * (y / 128);
            t[0] = static_cast<std::uint8_t>(8 * cell + 4);
            t[1] = (y % 128) < 64 ? 60 : 180;
            t[2] = (x % 128) < 64 ? 60 : 180;
            t[3] = 255;
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return name;
}

struct SpriteDrawCase {
    int cell;
    float rotation;
    // Screen quadrant (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) in which
    // the cell's top-left quarter appears.
    int topLeftShownAt;
};

const SpriteDrawCase kSpriteDrawCases[] = {
    {0, 0.0f, 0},  {23, 0.0f, 0}, {24, 0.0f, 0},
    {31, 0.0f, 0}, {5, 90.0f, 1},  // a positive rotation turns the tile clockwise on screen
};

class SpriteDrawTest : public PhotoTest, public ::testing::WithParamInterface<SpriteDrawCase> {
  protected:
    SpriteDrawTest() : PhotoTest(256, 256) {}
};

TEST_P(SpriteDrawTest, QuadShowsTheCellUprightInItsColour)
{
    const SpriteDrawCase& c = GetParam();
    effect().atlasImage->textureName = makeCodedAtlas();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    Sprite sprite;
    sprite.position = {};
    sprite.size = 1.0f;  // the square fills the view
    sprite.rotation = c.rotation;
    sprite.cell = c.cell;
    cellWindow(c.cell, sprite.uvOrigin, sprite.uvSize);
    const float tint[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    std::memcpy(sprite.tint, tint, sizeof tint);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    effect().beginDraw();  // the effect's own state: texture, modulate, blend, back-face cull
    sprite.draw();
    effect().endDraw();
    const Picture picture = Picture::read(*gl);

    const bool tinted = c.cell >= 24;
    const double redScale = tinted ? 0.5 : 1.0;
    const double greenScale = tinted ? 0.25 : 1.0;
    const double cellRed = (8 * c.cell + 4) * redScale;
    // Only this cell's texels are sampled, even along the window's edges.
    int foreign = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (std::abs(picture.at(x, y)[0] - cellRed) > 1.0)
                ++foreign;
    EXPECT_EQ(foreign, 0) << "pixels not from cell " << c.cell;

    // Quadrant centres: which quarter of the cell shows where.
    const int centres[4][2] = {{64, 64}, {192, 64}, {64, 192}, {192, 192}};
    // Quarter q of the cell, in screen quadrant order for an unturned tile.
    const double quarterGreen[4] = {60, 60, 180, 180};
    const double quarterBlue[4] = {60, 180, 60, 180};
    // Clockwise quarter turn: screen quadrant -> cell quarter it shows.
    const int unturned[4] = {0, 1, 2, 3};
    const int turned[4] = {2, 0, 3, 1};
    const int* shows = c.topLeftShownAt == 0 ? unturned : turned;
    for (int q = 0; q < 4; ++q) {
        const std::uint8_t* p = picture.at(centres[q][0], centres[q][1]);
        EXPECT_NEAR(p[1], quarterGreen[shows[q]] * greenScale, 1.5) << "quadrant " << q;
        EXPECT_NEAR(p[2], quarterBlue[shows[q]], 1.5) << "quadrant " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, SpriteDrawTest, ::testing::ValuesIn(kSpriteDrawCases));

struct StackCase {
    const char* name;
    float earlierZ;  // sprite 0, a photograph
    int laterCell;   // sprite 1
    float laterZ;
    float laterTint[4];
};

// Test names and messages show the case by its name.
void PrintTo(const StackCase& entry, std::ostream* out) { *out << entry.name; }

const StackCase kStackCases[] = {
    // The later sprite lies further from the camera: drawn after, it still covers.
    {"PhotographBehind", 1.5f, 9, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f}},  // its tint is not used
    {"TintBehind", 1.5f, 27, 0.0f, {0.5f, 1.0f, 1.0f, 0.75f}},
    // In front, so only the tint's alpha decides how much of the earlier tile shows through.
    {"QuarterOpaqueTintInFront", 0.0f, 30, 2.0f, {1.0f, 0.5f, 0.25f, 0.25f}},
};

// Two overlapping sprites drawn by the effect, in its order, over the coded atlas: a 4 × 2
// unit view at 32 pixels a unit, under an orthographic camera deep enough for every sprite
// height (z 0 to 2) and the backdrop behind them.
class SpriteStackTest : public PhotoTest, public ::testing::WithParamInterface<StackCase> {
  protected:
    SpriteStackTest() : PhotoTest(128, 64) {}

    // Sprite b as an unturned square of side 2 centred at (x, 0, z).
    void place(int b, int cell, float x, float z, const float tint[4])
    {
        Sprite& sprite = effect().sprites[static_cast<std::size_t>(b)];
        sprite.position = {x, 0.0f, z};
        sprite.size = 1.0f;
        sprite.rotation = 0.0f;
        sprite.cell = cell;
        cellWindow(cell, sprite.uvOrigin, sprite.uvSize);
        std::memcpy(sprite.tint, tint, sizeof sprite.tint);
    }

    Picture drawSprites()
    {
        effect().atlasImage->textureName = makeCodedAtlas();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2.0, 2.0, -1.0, 1.0, -5.0, 20.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A frame reaches the effect with the renderer's depth test on.
        glEnable(GL_DEPTH_TEST);
        effect().beginDraw();
        effect().drawWedge();
        effect().endDraw();
        return Picture::read(*gl);
    }
};

// The coded atlas in the top half of a cell: red 8·c + 4, green 60, blue 60 in the cell's
// left half and 180 in its right half.
double codedTopTexel(int cell, bool rightHalf, int channel)
{
    const double texel[3] = {8.0 * cell + 4.0, 60.0, rightHalf ? 180.0 : 60.0};
    return texel[channel];
}

TEST_P(SpriteStackTest, LaterSpriteIsBlendedOverTheEarlierOne)
{
    const StackCase& c = GetParam();
    ASSERT_NE(effect().sprites, nullptr);
    constexpr int earlierCell = 2;
    const float ignoredTint[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    place(0, earlierCell, -0.5f, c.earlierZ, ignoredTint);
    place(1, c.laterCell, 0.5f, c.laterZ, c.laterTint);
    const float offView[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int b = 2; b < spriteCount; ++b)
        place(b, 0, 10.0f, 0.0f, offView);
    const Picture picture = drawSprites();

    // On the row through the tiles' top halves: at x = -1 the earlier tile alone (its left
    // half), at x = 0 the later tile's left half over the earlier one's right half.
    const std::uint8_t* alone = picture.at(32, 16);
    const std::uint8_t* both = picture.at(64, 16);
    const bool tinted = c.laterCell >= firstTintedCell;
    const double alpha = tinted ? c.laterTint[3] : 1.0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(alone[k], codedTopTexel(earlierCell, false, k), 1.5)
            << "channel " << k << " of the earlier tile alone";
        const double later = (tinted ? c.laterTint[k] : 1.0) * codedTopTexel(c.laterCell, false, k);
        const double expected = alpha * later + (1.0 - alpha) * codedTopTexel(earlierCell, true, k);
        EXPECT_NEAR(both[k], expected, 2.0) << "channel " << k << " where they overlap";
    }
}

INSTANTIATE_TEST_SUITE_P(Overlaps, SpriteStackTest, ::testing::ValuesIn(kStackCases),
                         [](const auto& entry) { return std::string(entry.param.name); });

// What a frame of the show counts as drawn: the backdrop once, and every sprite in every copy
// of the wedge; with mirrors off, in the one copy.
using PhotoPolygonTest = PhotoTest;

TEST_F(PhotoPolygonTest, TheBackdropAndEachSpriteOfEachCopy)
{
    ASSERT_NE(effect().sprites, nullptr);
    for (const bool mirrors : {true, false, true}) {
        kaleidoscope->renderFrame(mirrors);
        ASSERT_FALSE(angleMorph.active) << "a morph in the first frames";
        const int slots = scene().currentWedge->segmentCount;
        const int copies = mirrors ? 2 * ((slots + 1) / 2) : 1;
        EXPECT_EQ(lastFramePolygons(), 1 + copies * spriteCount)
            << slots << " slots, mirrors " << mirrors;
    }
}

}  // namespace
