// photo_bench: the cost of a frame with the photo effect on Mesa llvmpipe, at full-screen
// and preview sizes, against a frame that only clears and draws the backdrop, and the C++
// allocations per frame once the show is running (which must be 0).
//
// usage: photo_bench [frames]   (frames measured per size and kind, default 200)
// LP_NUM_THREADS sets llvmpipe's rasteriser threads, as for the saver itself.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "effects/photo_effect.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "render/kaleidoscope.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/offscreen_gl.h"

namespace {

// The photo effect without its sprites: the frame is the clear, the backdrop, the draw state
// and the stamping of an empty wedge.
class BackdropOnlyEffect : public PhotoEffect {
  public:
    explicit BackdropOnlyEffect(Kaleidoscope& owner) : PhotoEffect(owner, "Backdrop", false) {}
    void update() override {}
    void drawWedge() override {}
};

struct Figures {
    double medianMs = 0;
    double meanMs = 0;
    double allocationsPerFrame = 0;
};

// Frames 10 ms of scene time apart, from `ms` on, each timed to its completion.
Figures measure(Kaleidoscope& kaleidoscope, std::int64_t& ms, int frames)
{
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    const std::uint64_t allocationsBefore = alloc_counter::count();
    for (int i = 0; i < frames; ++i) {
        ms += 10;
        platform::scriptCounter(ms, 1000);
        const auto start = std::chrono::steady_clock::now();
        kaleidoscope.renderFrame(true);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    const std::uint64_t allocations = alloc_counter::count() - allocationsBefore;
    Figures figures;
    double sum = 0;
    for (const double t : times)
        sum += t;
    figures.meanMs = sum / frames;
    std::sort(times.begin(), times.end());
    figures.medianMs = times[times.size() / 2];
    figures.allocationsPerFrame = static_cast<double>(allocations) / frames;
    return figures;
}

bool benchSize(int width, int height, int frames)
{
    OffscreenGl gl(width, height);
    if (!gl.ok()) {
        std::fprintf(stderr, "photo_bench: no offscreen GL context\n");
        return false;
    }
    resetRendererState();
    platform::pinCalendarSeconds(true, 20240611u);
    platform::scriptCounter(0, 1000);
    Kaleidoscope kaleidoscope(width, height);
    std::int64_t ms = 0;
    measure(kaleidoscope, ms, 50);  // let the GL implementation settle its caches
    const Figures photo = measure(kaleidoscope, ms, frames);

    kaleidoscope.effect = std::make_unique<BackdropOnlyEffect>(kaleidoscope);
    kaleidoscope.effect->start();
    measure(kaleidoscope, ms, 20);
    const Figures backdrop = measure(kaleidoscope, ms, frames);

    std::printf("%5d x %-5d %6d  %9.3f %9.3f  %9.3f %9.3f  %9.3f  %8.3f\n", width, height, frames,
                photo.medianMs, photo.meanMs, backdrop.medianMs, backdrop.meanMs,
                photo.medianMs - backdrop.medianMs, photo.allocationsPerFrame);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 200;
    if (argc > 1) {
        frames = std::atoi(argv[1]);
        if (frames < 1) {
            std::fprintf(stderr, "usage: photo_bench [frames]\n");
            return 2;
        }
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("photo effect frame cost on llvmpipe (LP_NUM_THREADS=%s), milliseconds\n",
                threads ? threads : "default");
    std::printf("%-13s %6s  %9s %9s  %9s %9s  %9s  %8s\n", "size", "frames", "photo med", "mean",
                "backdrop", "mean", "sprites", "allocs/f");
    const bool ok = benchSize(1920, 1080, frames) && benchSize(152, 112, frames * 10);
    platform::unscriptCounter();
    return ok ? 0 : 1;
}
