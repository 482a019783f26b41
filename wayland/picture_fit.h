// How one rendered picture fills several surfaces of other sizes: the picture is drawn once
// at a size that holds every surface (the widest width and the tallest height), and each
// surface shows the largest centred part of it that has its own shape, scaled to its size.
// With one surface the picture is that surface's size and the part is all of it. Portable,
// unit-tested natively.
#pragma once

#include <vector>

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The widest width and the tallest height of the sizes; 0 x 0 for none.
PixelSize pictureSizeFor(const std::vector<PixelSize>& surfaces);

// The largest rectangle of the target's shape centred in the picture (whole pixels, at least
// one by one).
PixelRect centredPart(PixelSize picture, PixelSize target);
