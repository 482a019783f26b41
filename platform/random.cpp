// The 15-bit generator: a 32-bit linear congruential sequence, high bits taken, started
// from a mixed seed.
#include "platform/random.h"

#include <ctime>

#include "platform/platform_state.h"
#include "platform/test_seams.h"

namespace platform {

// Seeds one second apart would otherwise start the sequence on nearly the same value (the
// first value grows by about 3 per second of seed), so a show started minutes later would
// open with the same choices. The seed is mixed first so each second gives a new start.
void seedRandom(std::uint32_t seed)
{
    seed ^= seed >> 16;
    seed *= 0x7feb352du;
    seed ^= seed >> 15;
    seed *= 0x846ca68bu;
    seed ^= seed >> 16;
    platformState.randomState = seed;
}

int nextRandom()
{
    PlatformState& s = platformState;
    ++s.randomDraws;
    if (s.randomScriptLeft > 0) {
        --s.randomScriptLeft;
        return *s.randomScript++;
    }
    s.randomState = s.randomState * 214013u + 2531011u;
    return static_cast<int>((s.randomState >> 16) & 0x7fffu);
}

void scriptRandom(const int* values, std::size_t count)
{
    platformState.randomScript = values;
    platformState.randomScriptLeft = values ? count : 0;
}

std::uint64_t randomDrawCount() { return platformState.randomDraws; }

std::uint32_t calendarSeconds()
{
    if (platformState.calendarPinned)
        return platformState.pinnedSeconds;
    return static_cast<std::uint32_t>(std::time(nullptr));
}

void pinCalendarSeconds(bool pinned, std::uint32_t seconds)
{
    platformState.calendarPinned = pinned;
    platformState.pinnedSeconds = seconds;
}

}  // namespace platform
