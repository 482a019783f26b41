// The canvas's drawing-buffer size as a table: the page's size times the pixel ratio, and
// within the browser's limits and the pixel budget the same picture made smaller.
#include <gtest/gtest.h>

#include <ostream>

#include "web/canvas_size.h"

namespace {

struct SizeCase {
    double cssWidth, cssHeight, ratio;
    int largestWidth, largestHeight;
    int width, height;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.cssWidth << " x " << c.cssHeight << " at " << c.ratio << ", limits " << c.largestWidth
         << " x " << c.largestHeight;
}

const SizeCase kSizes[] = {
    {1280, 720, 1, 8192, 8192, 1280, 720},
    {1280, 720, 1.5, 8192, 8192, 1920, 1080},
    {412.5, 915, 2.625, 8192, 8192, 1083, 2402},  // a phone: rounded to the nearest pixel
    {3840, 2160, 1, 8192, 8192, 3840, 2160},      // the budget exactly
    {3840, 2160, 2, 16384, 16384, 3840, 2160},    // four times the budget: half each way
    {1280, 720, 16, 8192, 8192, 3840, 2160},      // past the limits and the budget
    {2000, 500, 8, 8192, 8192, 5760, 1440},       // the budget, in a wide shape
    {9000, 100, 1, 8192, 8192, 8192, 91},         // the width's limit, shape kept
    {100, 9000, 1, 4096, 2048, 22, 2048},         // the height's limit
    {0, 0, 1, 8192, 8192, 1, 1},                  // no area on the page
    {640, 480, 0, 8192, 8192, 640, 480},          // no ratio: taken as 1
};

class CanvasSizeTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CanvasSizeTable, DrawingBufferWithinLimits)
{
    const SizeCase& c = GetParam();
    CanvasLimits limits;
    limits.largestWidth = c.largestWidth;
    limits.largestHeight = c.largestHeight;
    const CanvasSize size = drawingBufferSize(c.cssWidth, c.cssHeight, c.ratio, limits);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_LE(static_cast<long long>(size.width) * size.height, largestFramePixels);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CanvasSizeTable, ::testing::ValuesIn(kSizes));

}  // namespace
