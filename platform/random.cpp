// The 15-bit generator: a 32-bit linear congruential sequence, high bits taken, started
// from a mixed seed.
#include "platform/random.h"

#include <ctime>

namespace platform {
namespace {

std::uint32_t state = 1;
const int* script = nullptr;
std::size_t scriptLeft = 0;
std::uint64_t draws = 0;
bool calendarPinned = false;
std::uint32_t pinnedSeconds = 0;

}  // namespace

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
    state = seed;
}

int nextRandom()
{
    ++draws;
    if (scriptLeft > 0) {
        --scriptLeft;
        return *script++;
    }
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

void scriptRandom(const int* values, std::size_t count)
{
    script = values;
    scriptLeft = values ? count : 0;
}

std::uint64_t randomDrawCount() { return draws; }

std::uint32_t calendarSeconds()
{
    if (calendarPinned)
        return pinnedSeconds;
    return static_cast<std::uint32_t>(std::time(nullptr));
}

void pinCalendarSeconds(bool pinned, std::uint32_t seconds)
{
    calendarPinned = pinned;
    pinnedSeconds = seconds;
}

}  // namespace platform
