// Small effects for the renderer tests: one that logs every call the renderer makes and
// answers the four questions as told, with optional drawing hooks, plus picture helpers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "offscreen/offscreen_gl.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/test_seams.h"
#include "render/kaleidoscope_scene.h"
#include "render/test_seams.h"
#include "tests/support/core_state_guard.h"

class ProbeEffect : public Effect {
  public:
    explicit ProbeEffect(KaleidoscopeScene& owner) : Effect(owner) {}
    ~ProbeEffect() override
    {
        if (destroyed)
            *destroyed = true;
    }

    void start() override { note("start", onStart); }
    void update() override { note("update", onUpdate); }
    void drawWedge() override { note("drawWedge", onDrawWedge); }
    void beginDraw() override { note("beginDraw", onBeginDraw); }
    void endDraw() override { note("endDraw", onEndDraw); }
    bool clipsToWedge() override { return answer("clipsToWedge", clips); }
    bool accumulatesFrames() override { return answer("accumulatesFrames", accumulates); }
    bool drawsReflection() override { return answer("drawsReflection", reflects); }
    bool wantsAfterglow() override { return answer("wantsAfterglow", afterglow); }

    bool clips = true;
    bool accumulates = false;
    bool reflects = true;
    bool afterglow = false;
    std::function<void()> onStart, onUpdate, onDrawWedge, onBeginDraw, onEndDraw;
    std::vector<std::string> calls;
    bool* destroyed = nullptr;

  private:
    void note(const char* name, const std::function<void()>& hook)
    {
        calls.emplace_back(name);
        if (hook)
            hook();
    }
    bool answer(const char* name, bool value)
    {
        calls.emplace_back(name);
        return value;
    }
};

// The probe the next Kaleidoscope builds (through makeProbe), with the set-up given here
// applied before its start runs.
inline ProbeEffect* probe = nullptr;
inline std::function<void(ProbeEffect&)> probeSetUp;

inline std::unique_ptr<Effect> makeProbe(KaleidoscopeScene& owner)
{
    auto made = std::make_unique<ProbeEffect>(owner);
    probe = made.get();
    if (probeSetUp)
        probeSetUp(*made);
    return made;
}

inline std::unique_ptr<Effect> makeNothing(KaleidoscopeScene&) { return nullptr; }

// A fresh process-wide state, a scripted counter in milliseconds and an offscreen context;
// the Kaleidoscope is made by the test (after it has set probeSetUp if it needs to).
class RendererTest : public ::testing::Test {
  protected:
    explicit RendererTest(int width = 160, int height = 160) : viewWidth(width), viewHeight(height)
    {
    }

    void SetUp() override
    {
        overrideEffectMaker(makeProbe);
        probe = nullptr;
        probeSetUp = nullptr;
        platform::scriptCounter(0, 1000);
        gl = std::make_unique<OffscreenGl>(viewWidth, viewHeight);
        ASSERT_TRUE(gl->ok());
    }

    void TearDown() override
    {
        kaleidoscope.reset();
        gl.reset();
        probeSetUp = nullptr;
    }

    void makeKaleidoscope()
    {
        kaleidoscope = std::make_unique<Kaleidoscope>(viewWidth, viewHeight);
        ASSERT_NE(probe, nullptr);
    }

    // The renderer's scene: what the tests look at and set inside it.
    KaleidoscopeScene& scene() const { return sceneOf(*kaleidoscope); }

    // Fills the whole colour buffer with a grey that no frame of these tests draws.
    void paintBackground()
    {
        glDrawBuffer(GL_FRONT);
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    bool cornerCleared() const { return gl->pixel(1, 1).r == 0; }

    CoreStateGuard state;  // first: it resets after the renderer and the context have gone
    int viewWidth;
    int viewHeight;
    std::unique_ptr<OffscreenGl> gl;
    std::unique_ptr<Kaleidoscope> kaleidoscope;
};

// The pixel (column, row from the top) where the camera of renderFrame shows the point
// (x, y) of the plane z = 0: a 90-degree view from 5.5 units away.
struct PixelSpot {
    int x;
    int y;
};
inline PixelSpot pixelAt(double x, double y, int width, int height)
{
    const double aspect = static_cast<double>(width) / height;
    const double ndcX = x / (5.5 * aspect);
    const double ndcY = y / 5.5;
    return {static_cast<int>(std::floor((ndcX + 1.0) * 0.5 * width)),
            static_cast<int>(std::floor((1.0 - ndcY) * 0.5 * height))};
}

// A point at the radius and at the angle (degrees) counter-clockwise from the wedge's first
// edge, the downward axis.
struct PlanePoint {
    double x;
    double y;
};
inline PlanePoint polar(double radius, double degrees)
{
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    return {radius * std::sin(radians), -radius * std::cos(radians)};
}

// A filled fan from the apex between two angles from the first edge, counter-clockwise.
inline void drawSector(double radius, double fromDegrees, double toDegrees)
{
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(0.0f, 0.0f);
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const PlanePoint p = polar(radius, fromDegrees + (toDegrees - fromDegrees) * i / steps);
        glVertex2d(p.x, p.y);
    }
    glEnd();
}
