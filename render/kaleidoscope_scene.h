// Inside the Kaleidoscope: its scene (projection and depth state, scene clock, wedges, the
// effect) and the per-frame sequence that stamps the wedge around the circle. What effects
// and tests use of the renderer. Front ends see only render/kaleidoscope.h, as
// tools/check_includes.py checks.
//
// The scene lives from the Kaleidoscope's construction to its destruction, with the GL
// context current on the calling thread.
#pragma once

#include <memory>

#include "render/afterglow.h"
#include "render/effect.h"
#include "render/frame_clock.h"
#include "render/kaleidoscope.h"
#include "render/mirror_wedge.h"

class KaleidoscopeScene {
  public:
    // The Kaleidoscope's start-up (render/kaleidoscope.h says what it does).
    KaleidoscopeScene(int width, int height);
    // The effect goes first, while the context is still current.
    ~KaleidoscopeScene();

    KaleidoscopeScene(const KaleidoscopeScene&) = delete;
    KaleidoscopeScene& operator=(const KaleidoscopeScene&) = delete;

    bool renderFrame(bool mirrors);
    void setViewport(int width, int height);

    // Makes a random wedge of the table current; with morph, the drawn angle follows.
    void pickWedge(bool morph);

    void startClock();
    void tickClock();

    // Records the wedge's clip planes and the effect's drawWedge into display list 1.
    void compileWedgeList(const MirrorWedge& wedge);
    // Stamps display list 1 around the circle (one unclipped, outlined copy with mirrors
    // off), bracketed by the effect's beginDraw and endDraw.
    void drawReplicated(const MirrorWedge& wedge);
    // Draws the kaleidoscope into the lower-left 128 x 128 pixels, copies them into the
    // glow texture as luminance and clears the frame again.
    void captureGlow(const MirrorWedge& wedge);
    // Adds layerCount magnified, fading copies of the glow texture over the whole window.
    void drawGlow(int layerCount, float insetStep);
    // A 640 x 480 orthographic space, y downwards, over the whole viewport (and back).
    void beginOverlayProjection();
    void endOverlayProjection();

    MirrorWedge wedges[wedgeCount];
    // None when the factory could not make the effect; the renderer then runs as with an
    // effect that overrides nothing.
    std::unique_ptr<Effect> effect;
    int effectIndex = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;
    // How far the view's corners lie from its axis per unit of distance ahead of the eye:
    // tan(fieldOfView / 2) · √(1 + aspect²); set with the projection.
    double cornerSlope = 0.0;
    MirrorWedge* currentWedge = nullptr;
    bool mirrorsOn = true;
    float sceneTime = 0.0f;

  private:
    // The effect to call: the owned one, or the do-nothing stand-in when there is none.
    Effect& activeEffect() { return effect ? *effect : standInEffect; }
    bool afterglowRuns();

    Effect standInEffect{*this};
};

// The scene of a Kaleidoscope, for effects' owners and tests.
KaleidoscopeScene& sceneOf(Kaleidoscope& kaleidoscope);

// Process-wide renderer state, one of each (the clock's and the afterglow's are in their own
// headers): how many frames are still cleared and presented whatever the effect asks.
extern int forcedClearFrames;

constexpr int initialForcedClearFrames = 2;

// The camera: on the z axis this far from the wedge's plane, looking at its apex, with this
// vertical field of view; the near and far planes of the projection.
constexpr double cameraDistance = 5.5;
constexpr double fieldOfViewDegrees = 90.0;
constexpr double nearPlane = 1.0;
constexpr double farPlane = 20.0;

// What only tests use (resetting this state, another effect maker): render/test_seams.h.
