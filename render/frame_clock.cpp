// The scene clock: the high-resolution counter turned into whole milliseconds of scene time.
#include "render/frame_clock.h"

#include "platform/clock.h"
#include "render/kaleidoscope_scene.h"

float sceneSecondsFromCounts(std::int64_t elapsedCounts, std::int64_t frequency)
{
    // Without a high-resolution counter the counts are taken as milliseconds.
    const std::int64_t perSecond = frequency > 0 ? frequency : 1000;
    // elapsed * 1000 / perSecond, truncated, split so the product cannot overflow even
    // after months at a nanosecond or processor-clock frequency: the same whole number.
    const std::int64_t wholeSeconds = elapsedCounts / perSecond;
    const std::int64_t remainder = elapsedCounts % perSecond;
    const std::int64_t milliseconds = wholeSeconds * 1000 + remainder * 1000 / perSecond;
    return static_cast<float>(static_cast<double>(milliseconds) * double{0.001f});
}

void KaleidoscopeScene::startClock()
{
    if (frameClock.started)
        return;
    frameClock.started = true;
    frameClock.frequency = platform::counterFrequency();
    frameClock.startCount = platform::counterNow();
}

void KaleidoscopeScene::tickClock()
{
    const std::int64_t now = platform::counterNow();
    const std::int64_t perSecond = frameClock.frequency > 0 ? frameClock.frequency : 1000;
    // Whole rebase periods passed since the origin (several after a long stall).
    const std::int64_t periods = (now - frameClock.startCount) / perSecond / clockRebaseSeconds;
    if (periods > 0) {
        const std::int64_t seconds = periods * clockRebaseSeconds;
        frameClock.startCount += seconds * perSecond;
        const float shift = static_cast<float>(seconds);
        angleMorph.startTime = static_cast<float>(double{angleMorph.startTime} - shift);
        activeEffect().shiftSceneTimes(shift);
    }
    sceneTime = sceneSecondsFromCounts(now - frameClock.startCount, frameClock.frequency);
}
