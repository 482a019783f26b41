// GL's read-back rows turned top first.
#include "image/gl_rows.h"

#include <cstddef>

// Copies pixel by pixel into a tightly packed picture, reading source rows from last to first.
std::vector<std::uint8_t> topDownFromGl(const std::uint8_t* rgba, int width, int height,
                                        int channels)
{
    const std::size_t columns = static_cast<std::size_t>(width);
    const std::size_t rows = static_cast<std::size_t>(height);
    const std::size_t kept = static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> topDown(columns * rows * kept);
    for (std::size_t y = 0; y < rows; ++y) {
        // With 3 rows, y = 0 reads row 2. The source step stays 4 bytes a pixel whatever
        // `channels` is, so `channels` must not exceed 4.
        const std::uint8_t* from = rgba + (rows - 1 - y) * columns * 4;
        std::uint8_t* to = topDown.data() + y * columns * kept;
        for (std::size_t x = 0; x < columns; ++x)
            for (std::size_t c = 0; c < kept; ++c)
                to[x * kept + c] = from[x * 4 + c];
    }
    return topDown;
}
