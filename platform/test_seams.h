// What tests (and the offscreen tools that pin a show) use to reach inside the platform
// layer. Front ends never include this header: they see platform/clock.h, random.h and
// resources.h only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The next `count` calls of nextRandom return `values` in order (the array is not copied and
// must outlive its use); after that the seeded sequence resumes where it was. A count of 0
// ends any script.
void scriptRandom(const int* values, std::size_t count);

// How many values nextRandom has returned since the process started (or the last reset).
std::uint64_t randomDrawCount();

// Not on Windows: add, replace or remove a named resource of the embedded table. The bytes
// are not copied and must outlive their use; a null `data` removes the name.
void overrideResource(const char* name, const unsigned char* data, std::uint32_t length);

// Puts every piece of the platform's state back as it was at program load: the generator's
// sequence and script, the draw count, the calendar, the counter, the resources.
void resetPlatformState();

}  // namespace platform
