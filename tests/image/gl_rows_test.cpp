// GL's read-back rows turned top first: rows in picture order, the channels kept or the alpha
// left out.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/gl_rows.h"

namespace {

// 2 x 3 pixels as glReadPixels gives them: the bottom row first.
const std::vector<std::uint8_t> kGlRows = {
    // bottom row
    1, 2, 3, 4, 5, 6, 7, 8,
    // middle row
    11, 12, 13, 14, 15, 16, 17, 18,
    // top row
    21, 22, 23, 24, 25, 26, 27, 28};

struct RowsCase {
    const char* name;
    int channels;
    std::vector<std::uint8_t> topDown;
};

void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

const RowsCase kRows[] = {
    {"Rgba", 4, {21, 22, 23, 24, 25, 26, 27, 28, 11, 12, 13, 14,
                 15, 16, 17, 18, 1,  2,  3,  4,  5,  6,  7,  8}},
    {"RgbWithoutAlpha", 3, {21, 22, 23, 25, 26, 27, 11, 12, 13, 15, 16, 17, 1, 2, 3, 5, 6, 7}},
};

class GlRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(GlRowsTest, TopRowFirstWithTheChannelsKept)
{
    const RowsCase& c = GetParam();
    EXPECT_EQ(topDownFromGl(kGlRows.data(), 2, 3, c.channels), c.topDown);
}

std::string rowsName(const ::testing::TestParamInfo<RowsCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Channels, GlRowsTest, ::testing::ValuesIn(kRows), rowsName);

}  // namespace
