// The renderer: projection and depth state, scene clock, wedges, the effect, and the
// per-frame sequence that stamps the wedge around the circle.
//
// Construct and destroy with the GL context current on the calling thread; call
// renderFrame once per frame from that thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gl.h"
#include "render/effect.h"
#include "render/mirror_wedge.h"

class Kaleidoscope {
  public:
    Kaleidoscope(int width, int height);
    ~Kaleidoscope();

    Kaleidoscope(const Kaleidoscope&) = delete;
    Kaleidoscope& operator=(const Kaleidoscope&) = delete;

    // Draws one frame. True: drawn into the back buffer, to be presented by a swap.
    // False: drawn over the picture in the front buffer, nothing to present.
    bool renderFrame(bool mirrors);

    // Makes a random wedge of the table current; with morph, the drawn angle follows.
    void pickWedge(bool morph);

    void startClock();
    void tickClock();

    void compileWedgeList(const MirrorWedge& wedge);
    void drawReplicated(const MirrorWedge& wedge);
    void captureGlow(const MirrorWedge& wedge);
    void drawGlow(int layerCount, float insetStep);
    void beginOverlayProjection();
    void endOverlayProjection();

    MirrorWedge wedges[wedgeCount];
    std::unique_ptr<Effect> effect;
    int effectIndex = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;
    MirrorWedge* currentWedge = nullptr;
    bool mirrorsOn = true;
    bool depthTestOn = true;
    float sceneTime = 0.0f;
};

struct FrameClock {
    bool started = false;
    std::int64_t startCount = 0;
    std::int64_t frequency = 0;
};

// Process-wide renderer state, one of each.
extern FrameClock frameClock;
extern int forcedClearFrames;
extern bool glowSupported;
extern GLuint glowTexture;

// Scene time in seconds for a counter difference: whole milliseconds in 64-bit integers,
// then times the single-precision 0.001.
float sceneSecondsFromCounts(std::int64_t elapsedCounts, std::int64_t frequency);

// Tests: return the process-wide renderer state to its values at program load.
void resetRendererState();

// Tests: makes the next Kaleidoscopes build their effect with this function instead of
// createEffect (null restores the factory).
using EffectMaker = std::unique_ptr<Effect> (*)(Kaleidoscope& owner);
void overrideEffectMaker(EffectMaker maker);
