// The high-resolution counter behind the scene clock.
#pragma once

#include <cstdint>

namespace platform {

// Counts since an arbitrary origin, and counts per second (QueryPerformanceCounter and
// QueryPerformanceFrequency on Windows, a monotonic clock in nanoseconds elsewhere).
std::int64_t counterNow();
std::int64_t counterFrequency();

// Tests may script both (platform/test_seams.h).

}  // namespace platform
