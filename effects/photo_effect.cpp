// The photo effect: life cycle, director, backdrop and the draw state for the stamping.
#include "effects/photo_effect.h"

#include <cmath>
#include <new>

#include "platform/gl.h"
#include "platform/random_draws.h"
#include "render/kaleidoscope_scene.h"
#include "render/polygon_count.h"

// Keeps a set of sprites moving and draws them over a backdrop. update advances the sprites, and
// one that ends its pass calls directorStep and then respawns from the levels that step left
// behind, so control runs from sprite to director and back within one loop. start has to run after
// construction, because sprites find their director through activePhotoEffect. drawWedge issues
// only the sprites and relies on the blending and texture state that beginDraw sets and endDraw
// switches off.
const char* const atlasColourResource = "JPEG_ZEZO_RGB";
const char* const atlasMaskResource = "JPEG_ZEZO_MASK";

namespace {

float storeFloat(double value) { return static_cast<float>(value); }

// The backdrop turns at this many degrees per second of scene time.
constexpr double backdropDegreesPerSecond = 8.0;
constexpr float backdropHalfSide = 32.0f;
constexpr float backdropDepth = -10.0f;
// How far past the view's corners a grown backdrop reaches, so that rounding leaves no pixel.
constexpr double backdropMargin = 1.01;

// Half the side of the backdrop as drawn. The quad turns, so what it covers at every angle is
// its inscribed circle: where that reaches the view's corners at the backdrop's depth (up to
// a little past 16:9) the quad keeps its size; on wider views it grows about its centre to
// just past the corners, by as much at every angle, so that the gradient holds still.
float drawnHalfSide(double cornerSlope)
{
    const double cornerReach = cornerSlope * (cameraDistance - double{backdropDepth});
    if (cornerReach <= double{backdropHalfSide})
        return backdropHalfSide;
    return storeFloat(cornerReach * backdropMargin);
}

}  // namespace

PhotoEffect::PhotoEffect(KaleidoscopeScene& owner, const char* effectName, bool useRandomCells)
    : Effect(owner), randomCells(useRandomCells), name(effectName ? effectName : "")
{
    activePhotoEffect = this;
    sizeLevel = storeFloat(0.25 + 1.25 * randomFraction());
    spinLevel = storeFloat(720.0 * randomFraction());
    uniformMode = randomChoice(2) == 0;
}

PhotoEffect::~PhotoEffect()
{
    // A photo effect constructed later may have taken over the pointer, and its registration must
    // survive this one's end.
    if (activePhotoEffect == this)
        activePhotoEffect = nullptr;
}

void PhotoEffect::start()
{
    // Drawn before the sprites are set up, since their first respawn may read it.
    sharedCell = randomChoice(cellCount);
    sprites.reset(new (std::nothrow) Sprite[spriteCount]);
    if (sprites) {
        // Start phases run 0, 1/7, up to 1, which spreads the sprites over a whole pass instead of
        // letting them cross in a bunch.
        for (int b = 0; b < spriteCount; ++b)
            sprites[static_cast<std::size_t>(b)].setUp(storeFloat(b / 7.0));
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    loadAtlas();
}

void PhotoEffect::loadAtlas()
{
    atlasImage.reset(new (std::nothrow) TextureImage{});
    if (atlasImage) {
        // The result needs no test: a failed load leaves texture name 0 and the sprites
        // are drawn untextured. A pixel buffer it leaves behind is of no further use.
        loadMaskedJpegTexture(*atlasImage, atlasColourResource, atlasMaskResource);
        releaseTexturePixels(*atlasImage);
    }
    // With lighting off, the colours given to glColor reach the quads directly.
    glDisable(GL_LIGHTING);
}

void PhotoEffect::update()
{
    // The constructor's choice therefore governs only the respawns made in start.
    randomCells = true;
    if (!sprites)
        return;
    for (int b = 0; b < spriteCount; ++b)
        sprites[static_cast<std::size_t>(b)].advance();
}

void PhotoEffect::shiftSceneTimes(float seconds)
{
    if (!sprites)
        return;
    for (int b = 0; b < spriteCount; ++b) {
        Sprite& sprite = sprites[static_cast<std::size_t>(b)];
        // Scene time and birth time move by the same amount, so the age holds: at time 100 with
        // birth 97, a shift of 60 gives 40 and 37, still 3 seconds.
        sprite.birthTime = storeFloat(double{sprite.birthTime} - seconds);
    }
}

void PhotoEffect::drawWedge()
{
    if (!sprites)
        return;
    // Depth testing is off, so array order decides which sprite covers which.
    for (int b = 0; b < spriteCount; ++b)
        sprites[static_cast<std::size_t>(b)].draw();
}

void PhotoEffect::directorStep()
{
    ++cycleStep;
    // Both counters start at 0, so the very first step opens a cycle and sets the length before it
    // is used as a divisor.
    if (cycleStep > cycleLength) {
        cycleStep = 0;
        cycleLength = 1 + randomChoice(8);
        uniformMode = randomChoice(2) == 0;
        sharedCell = randomChoice(cellCount);
        if (randomChance(double{0.1f}))
            kaleidoscope.pickWedge(true);

        // Starting from the current level keeps the new cycle free of a jump.
        sizeFrom = sizeLevel;
        if (randomChance(0.5)) {
            // A size change crosses to the other side of 0.875. From level 0.5 with a fraction of
            // 0.4, the target is 0.25 + 0.25 + 0.625 = 1.125 and the delta 0.625.
            const double band = sizeLevel < 0.875f ? 0.625 : 0.0;
            const double target = 0.25 + 0.625 * randomFraction() + band;
            sizeDelta = storeFloat(target - sizeFrom);
        } else {
            sizeDelta = 0.0f;
        }

        spinFrom = spinLevel;
        if (randomChance(0.5)) {
            const double r = randomFraction();
            // Likewise around 360 degrees: from 500 with r = 0.25 the target is 90 and the delta
            // -410.
            const double target = spinLevel > 360.0f ? 360.0 * r : 360.0 * (1.0 + r);
            spinDelta = storeFloat(target - spinFrom);
        } else {
            spinDelta = 0.0f;
        }
    }
    // With a length of 4, d takes the values 0, 0.25, 0.5, 0.75 and 1 over five steps.
    const double d = static_cast<double>(cycleStep) / cycleLength;
    const double s = smoothstep(d);
    sizeLevel = storeFloat(sizeFrom + s * sizeDelta);
    spinLevel = storeFloat(spinFrom + s * spinDelta);
}

void PhotoEffect::beginDraw()
{
    const float time = kaleidoscope.sceneTime;
    // Corners of the backdrop run clockwise as the camera sees them.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    glRotatef(storeFloat(backdropDegreesPerSecond * time), 0.0f, 0.0f, 1.0f);
    const float half = drawnHalfSide(kaleidoscope.cornerSlope);
    const float a = time * 0.1f;
    const float b = time * 0.02f;
    const float red = storeFloat((std::sin(double{a}) + 1.0) / 8.0);
    const float blue = storeFloat((std::cos(double{a}) + 1.0) / 8.0);
    const float fourth = storeFloat((std::cos(double{b}) + 1.0) / 8.0);
    glBegin(GL_QUADS);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glVertex3f(-half, half, backdropDepth);
    glVertex3f(half, half, backdropDepth);
    glColor4f(red, 0.0f, blue, fourth);
    glVertex3f(half, -half, backdropDepth);
    glVertex3f(-half, -half, backdropDepth);
    glEnd();
    countPolygons(1);
    glPopMatrix();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, atlasImage ? atlasImage->textureName : 0u);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<float>(GL_MODULATE));
}

void PhotoEffect::endDraw()
{
    // Leaves the next frame's backdrop untextured and unblended.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}
