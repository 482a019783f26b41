// The picture's size for its surfaces, and each surface's part of it.
#include "wayland/picture_fit.h"

#include <algorithm>
#include <cstdint>

PixelSize pictureSizeFor(const std::vector<PixelSize>& surfaces)
{
    PixelSize size;
    for (const PixelSize& surface : surfaces) {
        size.width = std::max(size.width, surface.width);
        size.height = std::max(size.height, surface.height);
    }
    return size;
}

PixelRect centredPart(PixelSize picture, PixelSize target)
{
    PixelRect part{0, 0, picture.width, picture.height};
    if (target.width < 1 || target.height < 1 || picture.width < 1 || picture.height < 1)
        return part;
    // Compare the shapes in 64-bit products: picture.w / picture.h against target.w / target.h.
    const std::int64_t pictureWide = std::int64_t{picture.width} * target.height;
    const std::int64_t targetWide = std::int64_t{target.width} * picture.height;
    if (pictureWide > targetWide) {
        part.width = std::max<int>(1, static_cast<int>(targetWide / target.height));
        part.x = (picture.width - part.width) / 2;
    } else if (pictureWide < targetWide) {
        part.height = std::max<int>(1, static_cast<int>(pictureWide / target.width));
        part.y = (picture.height - part.height) / 2;
    }
    return part;
}
