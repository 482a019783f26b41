// Pictures read back from the offscreen context, and the comparisons the rendering tests
// make on them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "offscreen/offscreen_gl.h"

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    static Picture read(const OffscreenGl& gl)
    {
        return {gl.width(), gl.height(), gl.readTopDown()};
    }

    const std::uint8_t* at(int x, int y) const
    {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                                 4u;
    }
};

// Largest difference of the colour channels (alpha is not part of what a screen shows).
inline int colourDistance(const std::uint8_t* a, const std::uint8_t* b)
{
    int largest = 0;
    for (int c = 0; c < 3; ++c) {
        const int d = std::abs(int{a[c]} - int{b[c]});
        largest = d > largest ? d : largest;
    }
    return largest;
}
