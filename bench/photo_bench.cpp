// photo_bench: the cost of a frame with the photo effect on Mesa llvmpipe, at full-screen
// and preview sizes, against a frame that only clears and one that clears and draws the
// backdrop, in wall and CPU time (the CPU time of the whole process, llvmpipe's rasteriser
// threads included), and the C++ allocations per frame once the show is running (must be 0).
//
// usage: photo_bench [frames]   (frames measured per size and kind, default 200)
// LP_NUM_THREADS sets llvmpipe's rasteriser threads, as for the saver itself.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "effects/photo_effect.h"
#include "instrument/alloc_counter.h"
#include "offscreen/offscreen_gl.h"
#include "platform/random.h"
#include "render/kaleidoscope_scene.h"
#include "render/show_steps.h"
#include "render/test_seams.h"

namespace {

// The photo effect without its sprites: the frame is the clear, the backdrop, the draw state
// and the stamping of an empty wedge.
class BackdropOnlyEffect : public PhotoEffect {
  public:
    explicit BackdropOnlyEffect(KaleidoscopeScene& owner) : PhotoEffect(owner, "Backdrop", false) {}
    void update() override {}
    void drawWedge() override {}
};

struct Figures {
    double medianMs = 0;     // wall time
    double medianCpuMs = 0;  // CPU time of the process
    double allocationsPerFrame = 0;
};

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Frames 10 ms of scene time apart, after the one where the steps stand, each timed to its
// completion.
Figures measure(const std::function<void()>& frame, ShowSteps& steps, int frames)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    wall.reserve(static_cast<std::size_t>(frames));
    cpu.reserve(static_cast<std::size_t>(frames));
    const std::uint64_t allocationsBefore = alloc_counter::count();
    for (int i = 0; i < frames; ++i) {
        steps.moveTo(steps.nowMs() + ShowSteps::stepMilliseconds);
        const double cpuStart = processCpuMs();
        const auto start = std::chrono::steady_clock::now();
        frame();
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        cpu.push_back(processCpuMs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    const std::uint64_t allocations = alloc_counter::count() - allocationsBefore;
    Figures figures;
    figures.medianMs = median(wall);
    figures.medianCpuMs = median(cpu);
    figures.allocationsPerFrame = static_cast<double>(allocations) / frames;
    return figures;
}

// A frame that only clears, as the photo frame does first.
void clearOnlyFrame()
{
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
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
    ShowSteps steps;
    Kaleidoscope kaleidoscope(width, height);
    steps.moveTo(0);  // the first measured frame comes 10 ms into the show
    const auto show = [&kaleidoscope] { kaleidoscope.renderFrame(true); };
    measure(show, steps, 50);  // let the GL implementation settle its caches
    const Figures photo = measure(show, steps, frames);

    measure(clearOnlyFrame, steps, 20);
    const Figures clear = measure(clearOnlyFrame, steps, frames);

    KaleidoscopeScene& scene = sceneOf(kaleidoscope);
    scene.effect = std::make_unique<BackdropOnlyEffect>(scene);
    scene.effect->start();
    measure(show, steps, 20);
    const Figures backdrop = measure(show, steps, frames);

    std::printf("%5d x %-5d %6d  %8.3f %8.3f  %8.3f %8.3f  %8.3f %8.3f  %6.2f %6.2f  %8.3f\n",
                width, height, frames, photo.medianMs, photo.medianCpuMs, clear.medianMs,
                clear.medianCpuMs, backdrop.medianMs, backdrop.medianCpuMs,
                photo.medianMs / clear.medianMs, photo.medianMs / backdrop.medianMs,
                photo.allocationsPerFrame);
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
    std::printf("frame cost on llvmpipe (LP_NUM_THREADS=%s): medians in milliseconds, wall and "
                "process CPU;\nratios of the photo frame's wall time to the clear-only and the "
                "backdrop frame\n",
                threads ? threads : "default");
    std::printf("%-13s %6s  %8s %8s  %8s %8s  %8s %8s  %6s %6s  %8s\n", "size", "frames", "photo",
                "cpu", "clear", "cpu", "backdrop", "cpu", "/clear", "/bkdrop", "allocs/f");
    const bool ok = benchSize(1920, 1080, frames) && benchSize(152, 112, frames * 10);
    return ok ? 0 : 1;
}
