// The high-resolution counter on Linux: CLOCK_MONOTONIC in nanoseconds.
#include "platform/clock.h"

#include <time.h>

namespace platform {
namespace {
// Supplies a time counter that can be replaced by fixed values; one flag switches both count and
// frequency, so the two stay in the same unit.
bool scripted = false;
std::int64_t scriptedNow = 0;
std::int64_t scriptedFrequency = 0;
}  // namespace

std::int64_t counterNow()
{
    if (scripted)
        return scriptedNow;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before multiplying, so the product is computed in 64 bits.
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t counterFrequency() { return scripted ? scriptedFrequency : 1000000000; }

void scriptCounter(std::int64_t now, std::int64_t frequency)
{
    scripted = true;
    scriptedNow = now;
    scriptedFrequency = frequency;
}

void unscriptCounter() { scripted = false; }

}  // namespace platform
