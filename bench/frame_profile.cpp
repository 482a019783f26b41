// frame_profile: runs the show offscreen and draws a number of frames inside one function,
// profiledFrames, so that an instruction counter (valgrind's callgrind, collecting only
// inside that function) sees exactly those frames and nothing of start-up.
//
// usage: frame_profile width height frames   (LP_NUM_THREADS=0 keeps the rasteriser on the
// calling thread, where callgrind counts it with the rest of the frame)
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "offscreen/offscreen_gl.h"
#include "platform/random.h"
#include "render/kaleidoscope.h"
#include "render/show_steps.h"

namespace {

// Frames 10 ms of scene time apart, after the one where the steps stand.
void drawFrames(Kaleidoscope& kaleidoscope, ShowSteps& steps, int frames)
{
    for (int i = 0; i < frames; ++i) {
        steps.moveTo(steps.nowMs() + ShowSteps::stepMilliseconds);
        kaleidoscope.renderFrame(true);
        glFinish();
    }
}

}  // namespace

// Outside the anonymous namespace and never inlined, so a profiler can name it.
__attribute__((noinline)) void profiledFrames(Kaleidoscope& kaleidoscope, ShowSteps& steps,
                                              int frames)
{
    drawFrames(kaleidoscope, steps, frames);
}

int main(int argc, char** argv)
{
    if (argc != 4 || std::atoi(argv[1]) < 1 || std::atoi(argv[2]) < 1 || std::atoi(argv[3]) < 1) {
        std::fprintf(stderr, "usage: frame_profile width height frames\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    OffscreenGl gl(width, height);
    if (!gl.ok()) {
        std::fprintf(stderr, "frame_profile: no offscreen GL context\n");
        return 1;
    }
    platform::pinCalendarSeconds(true, 20240611u);
    ShowSteps steps;
    Kaleidoscope kaleidoscope(width, height);
    // Five seconds into the show, where the wedge is full; a few frames build the driver's
    // shaders.
    steps.moveTo(5000);
    drawFrames(kaleidoscope, steps, 20);
    profiledFrames(kaleidoscope, steps, std::atoi(argv[3]));
    return 0;
}
