// One picture for several screens: its size, and each screen's centred part of it.
#include <gtest/gtest.h>

#include <ostream>

#include "wayland/picture_fit.h"

namespace {

TEST(PictureFit, PictureHoldsEverySurface)
{
    EXPECT_EQ(pictureSizeFor({}).width, 0);
    const PixelSize one = pictureSizeFor({{1280, 720}});
    EXPECT_EQ(one.width, 1280);
    EXPECT_EQ(one.height, 720);
    const PixelSize mixed = pictureSizeFor({{1280, 720}, {1080, 1920}, {1920, 1080}});
    EXPECT_EQ(mixed.width, 1920);
    EXPECT_EQ(mixed.height, 1920);
}

struct PartCase {
    PixelSize picture;
    PixelSize target;
    PixelRect part;
};

void PrintTo(const PartCase& c, std::ostream* out)
{
    *out << c.picture.width << "x" << c.picture.height << " for " << c.target.width << "x"
         << c.target.height;
}

const PartCase kParts[] = {
    {{1280, 720}, {1280, 720}, {0, 0, 1280, 720}},       // one screen: all of it
    {{1920, 1080}, {1280, 720}, {0, 0, 1920, 1080}},     // the same shape, scaled
    {{1920, 1920}, {1920, 1080}, {0, 420, 1920, 1080}},  // wide screen: a band across
    {{1920, 1920}, {1080, 1920}, {420, 0, 1080, 1920}},  // tall screen: a band down
    {{1920, 1080}, {1024, 768}, {240, 0, 1440, 1080}},   // 4:3 from 16:9
    {{1000, 1000}, {3, 1}, {0, 333, 1000, 333}},         // whole pixels, centred
    {{10, 10}, {1000, 1}, {0, 4, 10, 1}},                // at least one pixel high
    {{800, 600}, {0, 0}, {0, 0, 800, 600}},              // no target yet: all of it
};

class Parts : public ::testing::TestWithParam<PartCase> {};

TEST_P(Parts, CentredPartOfTheTargetsShape)
{
    const PartCase& c = GetParam();
    const PixelRect part = centredPart(c.picture, c.target);
    EXPECT_EQ(part.x, c.part.x);
    EXPECT_EQ(part.y, c.part.y);
    EXPECT_EQ(part.width, c.part.width);
    EXPECT_EQ(part.height, c.part.height);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Parts, ::testing::ValuesIn(kParts));

}  // namespace
