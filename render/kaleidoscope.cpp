// The Kaleidoscope and its scene: start-up, the per-frame sequence and the random wedge
// choice.
#include "render/kaleidoscope.h"

#include <cmath>
#include <vector>

#include "platform/gl.h"
#include "platform/random.h"
#include "render/kaleidoscope_scene.h"
#include "render/renderer_state.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// At 90 degrees the half field is pi/4, whose tangent is 1, so a 4:3 window gives sqrt(1 + 16/9),
// about 1.667.
double viewCornerSlope(double aspect)
{
    const double halfFieldRadians = fieldOfViewDegrees / 360.0 * pi;
    return std::tan(halfFieldRadians) * std::sqrt(1.0 + aspect * aspect);
}

void setUpDepth()
{
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

// The afterglow's capture target: 128 x 128, all bytes zero, linear filters; left bound.
void createGlowTexture()
{
    const std::vector<GLubyte> zeros(static_cast<std::size_t>(glowSize * glowSize * 4), 0);
    glGenTextures(1, &glowTexture);
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, glowSize, glowSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 zeros.data());
    // The default minifying filter reads mipmaps; with only level 0 supplied, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

Kaleidoscope::Kaleidoscope(int width, int height)
    : scene(std::make_unique<KaleidoscopeScene>(width, height))
{
}

// Defined here, where KaleidoscopeScene is complete: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
Kaleidoscope::~Kaleidoscope() = default;

bool Kaleidoscope::renderFrame(bool mirrors) { return scene->renderFrame(mirrors); }

void Kaleidoscope::setViewport(int width, int height) { scene->setViewport(width, height); }

KaleidoscopeScene& sceneOf(Kaleidoscope& kaleidoscope) { return *kaleidoscope.scene; }

KaleidoscopeScene::KaleidoscopeScene(int width, int height)
{
    // Seeding comes before pickWedge, which makes the first random draw here.
    platform::seedRandom(platform::calendarSeconds());
    setViewport(width, height);

    buildWedgeTable(wedges);
    // No morph: currentWedge is still null, so there is no earlier angle to start from.
    pickWedge(false);
    startClock();

    effect = effectMakerOverride ? effectMakerOverride(*this) : createEffect(effectIndex, *this);
    activeEffect().start();

    setUpDepth();

    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    glowSupported = glowExtensionsPresent(reinterpret_cast<const char*>(extensions));
    if (glowSupported)
        createGlowTexture();
}

void KaleidoscopeScene::setViewport(int width, int height)
{
    viewportWidth = width;
    viewportHeight = height;
    const double aspect = static_cast<double>(width) / height;
    cornerSlope = viewCornerSlope(aspect);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfViewDegrees, aspect, nearPlane, farPlane);
    // Leaves the modelview matrix selected, because renderFrame calls glLoadIdentity without
    // choosing a mode.
    glMatrixMode(GL_MODELVIEW);
}

// The effect goes first, while the context is still current; GL objects end with it.
KaleidoscopeScene::~KaleidoscopeScene() { effect.reset(); }

// The draw may repeat the current wedge; a morph then still runs its full duration. If one is
// already running, startAngleMorph ignores the previous wedge's angle and continues from the angle
// shown.
void KaleidoscopeScene::pickWedge(bool morph)
{
    const MirrorWedge* previous = currentWedge;
    currentWedge = &wedges[randomWedgeIndex()];
    if (!morph)
        return;
    // previous is set: start-up makes a wedge current before anything can ask for a morph.
    startAngleMorph(previous->angle, currentWedge->angle, sceneTime);
}

bool KaleidoscopeScene::afterglowRuns() { return activeEffect().wantsAfterglow() && glowSupported; }

bool KaleidoscopeScene::renderFrame(bool mirrors)
{
    Effect& fx = activeEffect();
    // Asked in this order and only as far as needed: an effect may count its questions.
    const bool presented = !fx.accumulatesFrames() || forcedClearFrames != 0 || afterglowRuns();
    mirrorsOn = mirrors;
    polygonCount.frame = 0;
    if (presented) {
        glDrawBuffer(GL_BACK);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The picture in the front buffer stays, so frames accumulate; depth is still cleared, or
        // old depths would reject new fragments.
        glDrawBuffer(GL_FRONT);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Counted down after the choice above: starting from 2, frames one and two are cleared and
    // presented, and the third is the first the effect can accumulate.
    if (forcedClearFrames != 0)
        --forcedClearFrames;

    glLoadIdentity();
    gluLookAt(0.0, 0.0, cameraDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    // The tick precedes update and the morph step, so both see this frame's time. A morph that
    // update starts is at fraction 0 below and still shows its starting angle.
    tickClock();
    fx.update();

    const MirrorWedge& wedge = stepAngleMorph(sceneTime, *currentWedge);
    compileWedgeList(wedge);
    if (afterglowRuns())
        captureGlow(wedge);
    // Must follow captureGlow, which clears the frame after copying it.
    drawReplicated(wedge);
    if (afterglowRuns())
        drawGlow(20, 0.02f);
    // A frame drawn into the front buffer gets no swap, so the flush is what sends its commands
    // on.
    glFlush();
    polygonCount.lastFrame = polygonCount.frame;
    return presented;
}
