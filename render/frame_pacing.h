// How every front end paces the show: one frame, presented with a buffer swap when the
// renderer drew it into the back buffer, then a 10 ms pause whether or not it was presented,
// so the loop never spins and stays below 100 frames a second.
#pragma once

constexpr unsigned framePauseMilliseconds = 10;

// FrontEnd offers renderFrame(bool mirrors) -> bool (true: to be presented), swapBuffers()
// and sleepMilliseconds(unsigned): the Windows saver's run host and the X11 display mode.
template <class FrontEnd> void drawPacedFrame(FrontEnd& frontEnd, bool mirrors)
{
    if (frontEnd.renderFrame(mirrors))
        frontEnd.swapBuffers();
    frontEnd.sleepMilliseconds(framePauseMilliseconds);
}
