// The high-resolution counter behind the scene clock.
#pragma once

#include <cstdint>

namespace platform {

// Counts since an arbitrary origin, and counts per second (QueryPerformanceCounter and
// QueryPerformanceFrequency on Windows, a monotonic clock in nanoseconds elsewhere).
std::int64_t counterNow();
std::int64_t counterFrequency();

// While scripted, counterNow and counterFrequency return these values: the scene time of a
// still or of an offscreen render (ShowSteps in render/show_steps.h scripts it for render_show
// and the page's pinned still; the tests).
void scriptCounter(std::int64_t now, std::int64_t frequency);
void unscriptCounter();

}  // namespace platform
