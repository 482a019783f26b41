// The frame rate's count and text, and the size of the text's dots.
#include "x11/frame_rate_text.h"

#include <cstdio>

void FrameRateText::frameShown(std::int64_t nowNs)
{
    if (!counting) {
        counting = true;
        countStartNs = nowNs;
        frames = 0;
        return;
    }
    ++frames;
    const std::int64_t elapsed = nowNs - countStartNs;
    if (elapsed < 1000000000)
        return;
    const double rate = static_cast<double>(frames) * 1e9 / static_cast<double>(elapsed);
    std::snprintf(shown, sizeof shown, "FPS: %.1f", rate);
    countStartNs = nowNs;
    frames = 0;
}

int frameRateTextScale(int windowHeight)
{
    if (windowHeight < 600)
        return 1;
    return windowHeight < 1000 ? 2 : 3;
}
