// -fps: three lines drawn as text in the lower left corner after the renderer's frame (so
// the picture under them is the renderer's own), in a small bitmap font of the program's own,
// white letters on a black box: the frame rate over the last second, the load (the processor
// time the process took over that second, all its threads together, as a share of the
// second) and the polygons the last frame drew.
#pragma once

#include <cstdint>

class FrameRateText {
  public:
    // A frame was presented at this moment (nanoseconds of a monotonic clock), when the
    // process had taken cpuNs of processor time in all; the frame drew polygons polygons.
    // Once a second has passed since the count began, the text shows the rate, the load
    // over that time and this frame's polygons, and the count begins again.
    void frameShown(std::int64_t nowNs, std::int64_t cpuNs, int polygons);
    // No frames were drawn for a while (the window was hidden): the next frame begins a
    // new count, so the pause does not show as a low rate or a low load.
    void restart() { counting = false; }

    // "FPS: 37.2\nLoad: 12.5%\nPolys: 177", a line each; dashes for the figures until the
    // first second has been counted.
    const char* text() const { return shown; }

  private:
    bool counting = false;
    std::int64_t countStartNs = 0;
    std::int64_t countStartCpuNs = 0;
    long frames = 0;
    char shown[96] = "FPS: --\nLoad: --\nPolys: --";
};

// The pixel size of one dot of the font in a window of this height: 1 below 600 pixels,
// 2 below 1000, 3 from there on.
int frameRateTextScale(int windowHeight);

// Draws the text, its lines one above the other with the first at the top, into the current
// draw buffer over the whole width x height viewport, and leaves every GL state as it found
// it. Characters the font lacks are drawn as spaces.
void drawFrameRateText(const char* text, int width, int height);
