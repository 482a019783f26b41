// The show's steps towards a chosen scene time, on the scripted counter.
#include "render/show_steps.h"

#include "platform/clock.h"

ShowSteps::ShowSteps() { platform::scriptCounter(0, countsPerSecond); }

std::int64_t ShowSteps::nextMs(std::int64_t targetMs) const
{
    if (now < 0)
        return 0;  // the real loop's first frame comes at scene time 0
    if (now >= targetMs)
        return now;
    return now + stepMilliseconds < targetMs ? now + stepMilliseconds : targetMs;
}

void ShowSteps::moveTo(std::int64_t ms)
{
    now = ms;
    platform::scriptCounter(ms, countsPerSecond);
}
