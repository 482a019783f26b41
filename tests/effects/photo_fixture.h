// Shared set-up for the photo effect tests: an offscreen Mesa context, a Kaleidoscope on a
// scripted scene clock and a pinned seed, and scripted generator values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "effects/photo_effect.h"
#include "offscreen/offscreen_gl.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/random_draws.h"
#include "platform/test_seams.h"
#include "render/kaleidoscope_scene.h"
#include "tests/support/core_state_guard.h"

// The fraction a generator value gives.
inline double fraction(int value) { return value * randomFractionScale; }

// Makes the generator return these values next; counts the draws made since.
class RandomScript {
  public:
    RandomScript(std::initializer_list<int> list) : values(list) { restart(); }
    ~RandomScript() { platform::scriptRandom(nullptr, 0); }
    RandomScript(const RandomScript&) = delete;
    RandomScript& operator=(const RandomScript&) = delete;

    std::uint64_t used() const { return platform::randomDrawCount() - first; }

  private:
    void restart()
    {
        first = platform::randomDrawCount();
        platform::scriptRandom(values.data(), values.size());
    }
    std::vector<int> values;
    std::uint64_t first = 0;
};

// The scene clock counts milliseconds; the show starts at count 0.
inline void setSceneMilliseconds(std::int64_t ms) { platform::scriptCounter(ms, 1000); }

class PhotoTest : public ::testing::Test {
  protected:
    PhotoTest(int width = 64, int height = 64, std::uint32_t seed = 20240611u)
        : viewWidth(width), viewHeight(height), seedSeconds(seed)
    {
    }

    void SetUp() override
    {
        // Few rasteriser threads, so a small CI machine stays responsive; read by Mesa
        // when the process's first context is made. A value already set is kept.
        setenv("LP_NUM_THREADS", "2", 0);
        platform::pinCalendarSeconds(true, seedSeconds);
        setSceneMilliseconds(0);
        gl = std::make_unique<OffscreenGl>(viewWidth, viewHeight);
        ASSERT_TRUE(gl->ok());
        kaleidoscope = std::make_unique<Kaleidoscope>(viewWidth, viewHeight);
        ASSERT_NE(activePhotoEffect, nullptr);
    }

    void TearDown() override
    {
        kaleidoscope.reset();
        gl.reset();
    }

    // The renderer's scene: what the tests look at and set inside it.
    KaleidoscopeScene& scene() const { return sceneOf(*kaleidoscope); }

    // The effect the renderer's factory made.
    PhotoEffect& effect() { return *activePhotoEffect; }

    CoreStateGuard state;  // first: it resets after the renderer and the context have gone
    int viewWidth;
    int viewHeight;
    std::uint32_t seedSeconds;
    std::unique_ptr<OffscreenGl> gl;
    std::unique_ptr<Kaleidoscope> kaleidoscope;
};
