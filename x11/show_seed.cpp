// The show's seed: calendar seconds with the screen and window mixed in.
#include "x11/show_seed.h"

std::uint32_t showSeed(std::uint32_t calendarSeconds, int screen, std::uint32_t window)
{
    // Every bit of the place moves about half the bits of the result, so neighbouring
    // window ids and screen numbers give unrelated seeds.
    std::uint32_t place = window * 0x9e3779b1u + static_cast<std::uint32_t>(screen) * 0x85ebca6bu;
    place ^= place >> 16;
    place *= 0x7feb352du;
    place ^= place >> 15;
    place *= 0x846ca68bu;
    place ^= place >> 16;
    return calendarSeconds ^ place;
}
