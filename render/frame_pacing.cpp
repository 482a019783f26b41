// The push form of the frame pacing: whether 10 ms of the counter have passed.
#include "render/frame_pacing.h"

bool frameDue(const FramePacer& pacer, std::int64_t nowCount, std::int64_t frequency)
{
    if (!pacer.drewFrame || nowCount < pacer.lastFrameCount)
        return true;
    std::int64_t countsPerSecond = frequency > 0 ? frequency : 1000;
    std::int64_t elapsed = nowCount - pacer.lastFrameCount;
    // elapsed / countsPerSecond >= 10 / 1000, without a product that could overflow: whole
    // seconds first, then the remainder in milliseconds.
    if (elapsed / countsPerSecond > 0)
        return true;
    return (elapsed % countsPerSecond) * 1000 >= countsPerSecond * framePauseMilliseconds;
}
