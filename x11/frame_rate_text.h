// -fps: the frame rate over the last second, drawn as text in the lower left corner after
// the renderer's frame (so the picture under it is the renderer's own), in a small bitmap
// font of the program's own: white letters on a black box.
#pragma once

#include <cstdint>

class FrameRateText {
  public:
    // A frame was presented at this moment (nanoseconds of a monotonic clock). Once a
    // second has passed since the count began, the text shows the rate and the count
    // begins again.
    void frameShown(std::int64_t nowNs);
    // No frames were drawn for a while (the window was hidden): the next frame begins a
    // new count, so the pause does not show as a low rate.
    void restart() { counting = false; }

    // "FPS: 37.2"; "FPS: --" until the first second has been counted.
    const char* text() const { return shown; }

  private:
    bool counting = false;
    std::int64_t countStartNs = 0;
    long frames = 0;
    char shown[32] = "FPS: --";
};

// The pixel size of one dot of the font in a window of this height: 1 below 600 pixels,
// 2 below 1000, 3 from there on.
int frameRateTextScale(int windowHeight);

// Draws the text into the current draw buffer over the whole width x height viewport, and
// leaves every GL state as it found it. Characters the font lacks are drawn as spaces.
void drawFrameRateText(const char* text, int width, int height);
