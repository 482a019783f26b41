// The canvas's drawing-buffer size within what the browser can draw.
#include "web/canvas_size.h"

#include <algorithm>
#include <cmath>

namespace {

int atLeastOne(double pixels)
{
    if (!(pixels >= 1.0))
        return 1;  // nothing, or not a number: one pixel keeps the context alive
    return pixels >= 2147483647.0 ? 2147483647 : static_cast<int>(std::lround(pixels));
}

}  // namespace

CanvasSize drawingBufferSize(double cssWidth, double cssHeight, double pixelRatio,
                             const CanvasLimits& limits)
{
    const double ratio = pixelRatio > 0.0 && std::isfinite(pixelRatio) ? pixelRatio : 1.0;
    double width = atLeastOne(cssWidth * ratio);
    double height = atLeastOne(cssHeight * ratio);
    double scale = 1.0;
    scale = std::min(scale, std::max(1, limits.largestWidth) / width);
    scale = std::min(scale, std::max(1, limits.largestHeight) / height);
    const double pixels = width * height;
    const double budget = static_cast<double>(std::max(1LL, limits.largestPixels));
    if (pixels > budget)
        scale = std::min(scale, std::sqrt(budget / pixels));
    if (scale >= 1.0)
        return {static_cast<int>(width), static_cast<int>(height)};
    // Rounded down, so neither side passes its limit nor the product the budget.
    const int scaledWidth = std::max(1, static_cast<int>(std::floor(width * scale)));
    const int scaledHeight = std::max(1, static_cast<int>(std::floor(height * scale)));
    return {std::min(scaledWidth, std::max(1, limits.largestWidth)),
            std::min(scaledHeight, std::max(1, limits.largestHeight))};
}
