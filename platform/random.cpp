// The 15-bit generator: a 32-bit linear congruential sequence, high bits taken.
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

void seedRandom(std::uint32_t seed) { state = seed; }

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
