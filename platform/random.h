// The process-wide 15-bit random generator, identical on every target.
// Values run from 0 to 32767. Tests may script the exact values it returns.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int randomMax = 32767;

// Restarts the sequence from the given seed.
void seedRandom(std::uint32_t seed);

// The next integer of the sequence, 0 to 32767 (or the next scripted value).
int nextRandom();

// Tests: the next `count` calls of nextRandom return `values` in order (the array is not
// copied and must outlive its use); after that the seeded sequence resumes where it was.
// A count of 0 ends any script.
void scriptRandom(const int* values, std::size_t count);

// Tests: how many values nextRandom has returned since the process started.
std::uint64_t randomDrawCount();

// The calendar time in whole seconds, the generator's seed at renderer start-up.
// A test may pin it so a show started by the renderer is repeatable.
std::uint32_t calendarSeconds();
void pinCalendarSeconds(bool pinned, std::uint32_t seconds = 0);

}  // namespace platform
