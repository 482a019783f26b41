// prismora_headless: a front end with no window, built with the tests to show what a front
// end needs and nothing more. Its "host" is a display that calls it back every few
// milliseconds of a simulated clock, as a browser's animation callback would; the push form
// of the frame pacing draws a frame only when 10 ms have passed. It renders into an offscreen
// buffer and writes the last frame as raw RGB bytes, top row first.
//
//   prismora_headless WIDTH HEIGHT SEED SECONDS HOST_PERIOD_MS OUT.rgb [plain]
//
// Prints "frames N calls M": the frames drawn and the host's calls.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "offscreen/offscreen_gl.h"
#include "platform/random.h"
#include "render/frame_pacing.h"
#include "render/kaleidoscope.h"
#include "render/show_steps.h"

namespace {

// The four operations of the contract: construct (in main), render and present, resize
// (none here), destroy (in main). An offscreen buffer has nothing to swap.
struct HeadlessFrontEnd {
    Kaleidoscope& kaleidoscope;
    bool renderFrame(bool mirrors) { return kaleidoscope.renderFrame(mirrors); }
    void swapBuffers() {}
};

bool writeRgb(const OffscreenGl& gl, const char* path)
{
    const std::vector<std::uint8_t> rgb = gl.readRgbTopDown();
    std::FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 7) {
        std::fprintf(stderr, "usage: prismora_headless WIDTH HEIGHT SEED SECONDS "
                             "HOST_PERIOD_MS OUT.rgb [plain]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const std::int64_t endMs = std::atoll(argv[4]) * 1000;
    const std::int64_t periodMs = std::atoll(argv[5]);
    const bool mirrors = argc < 8;
    if (width < 1 || height < 1 || periodMs < 1)
        return 2;

    OffscreenGl gl(width, height);  // the context, current before the renderer is made
    if (!gl.ok())
        return 1;
    // The simulated host's clock is the counter the scene clock reads (milliseconds), and
    // the seed is pinned, so the show is the one render_show renders.
    platform::pinCalendarSeconds(true, seed);
    ShowSteps hostClock;
    Kaleidoscope kaleidoscope(width, height);
    HeadlessFrontEnd frontEnd{kaleidoscope};
    FramePacer pacer;
    long frames = 0;
    long calls = 0;
    for (std::int64_t nowMs = 0; nowMs <= endMs; nowMs += periodMs) {
        hostClock.moveTo(nowMs);
        ++calls;
        if (drawFrameIfDue(pacer, frontEnd, mirrors, nowMs, ShowSteps::countsPerSecond))
            ++frames;
    }
    std::printf("frames %ld calls %ld\n", frames, calls);
    return writeRgb(gl, argv[6]) ? 0 : 1;
}
