// The seed of a show on the X11 front end.
#pragma once

#include <cstdint>

// The calendar seconds the renderer seeds its generator with, mixed with the screen number
// and the window drawn in: the daemon starts one instance per screen (and per monitor, each
// with a window of its own) in the same second, and each is to show a picture of its own.
std::uint32_t showSeed(std::uint32_t calendarSeconds, int screen, std::uint32_t window);
