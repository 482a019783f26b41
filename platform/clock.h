// The high-resolution counter behind the scene clock.
#pragma once

#include <cstdint>

namespace platform {

// Counts since an arbitrary origin, and counts per second (QueryPerformanceCounter and
// QueryPerformanceFrequency on Windows, a monotonic clock in nanoseconds elsewhere).
std::int64_t counterNow();
std::int64_t counterFrequency();

// Tests: while scripted, counterNow and counterFrequency return these values.
void scriptCounter(std::int64_t now, std::int64_t frequency);
void unscriptCounter();

}  // namespace platform
