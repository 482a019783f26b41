// The frame rate's count, the load and the polygons as text, and the size of the text's dots.
#include "x11/frame_rate_text.h"

#include <cstdio>

void FrameRateText::frameShown(std::int64_t nowNs, std::int64_t cpuNs, int polygons)
{
    if (!counting) {
        counting = true;
        countStartNs = nowNs;
        countStartCpuNs = cpuNs;
        frames = 0;
        return;
    }
    ++frames;
    const std::int64_t elapsed = nowNs - countStartNs;
    if (elapsed < 1000000000)
        return;
    const double seconds = static_cast<double>(elapsed) * 1e-9;
    const double rate = static_cast<double>(frames) / seconds;
    // A processor clock that went back (it should not) shows as no load rather than less.
    const std::int64_t used = cpuNs > countStartCpuNs ? cpuNs - countStartCpuNs : 0;
    const double load = static_cast<double>(used) * 1e-9 / seconds * 100.0;
    std::snprintf(shown, sizeof shown, "FPS: %.1f\nLoad: %.1f%%\nPolys: %d", rate, load, polygons);
    countStartNs = nowNs;
    countStartCpuNs = cpuNs;
    frames = 0;
}

int frameRateTextScale(int windowHeight)
{
    if (windowHeight < 600)
        return 1;
    return windowHeight < 1000 ? 2 : 3;
}
