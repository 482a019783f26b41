// The process-wide 15-bit random generator, identical on every target.
// Values run from 0 to 32767. Tests may script the exact values it returns (test_seams.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int randomMax = 32767;

// Restarts the sequence from the given seed.
void seedRandom(std::uint32_t seed);

// The next integer of the sequence, 0 to 32767 (or the next scripted value).
int nextRandom();

// The calendar time in whole seconds, the generator's seed at renderer start-up.
std::uint32_t calendarSeconds();
// Pins what calendarSeconds returns while the renderer is made: a repeatable show
// (render_show, tests), or a seed of the front end's own (the display mode mixes its screen
// and window in, so two screens started in one second differ). Unpinned, the clock's.
void pinCalendarSeconds(bool pinned, std::uint32_t seconds = 0);

}  // namespace platform
