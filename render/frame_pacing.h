// How every front end paces the show: one frame, presented with a buffer swap when the
// renderer drew it into the back buffer, and at most one frame per 10 ms, so the show never
// runs above 100 frames a second and the loop never spins.
//
// Two forms. The blocking form is a loop of the front end's own (the Windows saver, the X11
// display mode): frame, then a 10 ms pause whether or not the frame was presented. The push
// form is for hosts that call the front end once per frame of theirs (a browser's animation
// callback, a view's display timer): the host decides when it is called, the core decides
// nothing about sleeping, and a frame is drawn only when 10 ms of the counter have passed
// since the last one was drawn.
#pragma once

#include <cstdint>

constexpr unsigned framePauseMilliseconds = 10;

// FrontEnd offers renderFrame(bool mirrors) -> bool (true: to be presented), swapBuffers()
// and sleepMilliseconds(unsigned): the Windows saver's run host and the X11 display mode.
template <class FrontEnd> void drawPacedFrame(FrontEnd& frontEnd, bool mirrors)
{
    if (frontEnd.renderFrame(mirrors))
        frontEnd.swapBuffers();
    frontEnd.sleepMilliseconds(framePauseMilliseconds);
}

// The push form's state: when the last frame was drawn, in counts of the high-resolution
// counter (platform/clock.h).
struct FramePacer {
    bool drewFrame = false;
    std::int64_t lastFrameCount = 0;
};

// True when a frame is due at nowCount: the first call, and then once 10 ms of the counter
// (at frequency counts a second; 0 means milliseconds) have passed since the last frame
// drawn. A counter that goes back (another origin) makes a frame due at once.
bool frameDue(const FramePacer& pacer, std::int64_t nowCount, std::int64_t frequency);

// The push form: draws and presents one frame when one is due; true when it drew. FrontEnd
// offers renderFrame(bool) -> bool and swapBuffers(), as above; nothing sleeps.
template <class FrontEnd>
bool drawFrameIfDue(FramePacer& pacer, FrontEnd& frontEnd, bool mirrors, std::int64_t nowCount,
                    std::int64_t frequency)
{
    if (!frameDue(pacer, nowCount, frequency))
        return false;
    pacer.drewFrame = true;
    pacer.lastFrameCount = nowCount;
    if (frontEnd.renderFrame(mirrors))
        frontEnd.swapBuffers();
    return true;
}
