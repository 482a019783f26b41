// The display mode on X11 and GLX: finds or makes the window, gives it an OpenGL context
// with a double buffer, and runs the show in it until it is told to stop.
#pragma once

#include "x11/display_mode_options.h"

// Called around every frame of the loop; for tests and benchmarks, which script the clock
// and read frames back. The shipped program runs without one.
class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    // Before the frame's renderFrame.
    virtual void beforeFrame() = 0;
    // After renderFrame and before the frame rate's text and the swap, with the context
    // current; width and height are the viewport's. False ends the run after this frame.
    virtual bool afterFrame(int width, int height) = 0;
};

// Runs the display mode with the parsed command line (X resources fill in the settings it
// leaves out). SIGTERM, SIGINT and SIGHUP end it within a frame, and within half a second
// whatever it is waiting for. Returns the exit status: 0 after a normal end (stopped, closed,
// or its window destroyed), 1 after an error, whose message has gone to standard error.
int runDisplayMode(const ParsedOptions& parsed, FrameObserver* observer = nullptr);

// Tests: seed the renderer with the calendar seconds alone, as render_show does, leaving
// out the screen and the window that each show's seed has in it otherwise.
void seedWithCalendarAlone(bool alone);
