// The interface through which the kaleidoscope's content is plugged in.
//
// Life cycle, kept by the renderer: an effect is constructed (through createEffect) with
// the GL context current, then started once; it then receives the per-frame calls
// (accumulatesFrames, update, drawWedge, the stampings with beginDraw/endDraw) and is
// destroyed through this interface, with the context still current, after the last frame.
#pragma once

#include <memory>

class KaleidoscopeScene;

class Effect {
  public:
    explicit Effect(KaleidoscopeScene& owner);
    virtual ~Effect();

    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    virtual void start();
    virtual void update();
    // Runs while display list 1 is recorded: only commands a display list can hold.
    virtual void drawWedge();
    virtual void beginDraw();
    virtual void endDraw();
    virtual bool clipsToWedge();
    virtual bool accumulatesFrames();
    virtual bool drawsReflection();
    virtual bool wantsAfterglow();
    // The scene clock has moved its origin `seconds` later (after a long run, so that single-
    // precision scene time keeps its resolution): every scene time the effect has stored must
    // move back by as much. Called from the clock tick, before the frame's update.
    virtual void shiftSceneTimes(float seconds);

    // The scene of the Kaleidoscope that owns this effect (render/kaleidoscope_scene.h); valid
    // for the effect's whole life. What an effect may use of it: sceneTime, currentWedge,
    // pickWedge and cornerSlope.
    KaleidoscopeScene& kaleidoscope;
};

// Makes an effect for its owner, or none (no memory).
using EffectMaker = std::unique_ptr<Effect> (*)(KaleidoscopeScene& owner);

// A new effect for the index, owned by the caller, or none (unknown index, no memory).
// Index 0 is the photo effect. The table of effects lives with them, in effects/.
std::unique_ptr<Effect> createEffect(int effectIndex, KaleidoscopeScene& owner);
