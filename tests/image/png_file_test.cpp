// The PNG writer: a tiny picture written and read back with libpng gives its bytes exactly,
// rows in their order; a file that cannot be made is reported.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/png_file.h"

namespace {

// 3 x 2 pixels, every byte different, so a swapped row, column or channel shows.
constexpr int pictureWidth = 3;
constexpr int pictureHeight = 2;
const std::vector<std::uint8_t> kPicture = {
    // top row: red, green, blue, nearly
    250, 1, 2, 3, 251, 4, 5, 6, 252,
    // bottom row
    10, 20, 30, 40, 50, 60, 70, 80, 90};

struct ReadBack {
    bool ok = false;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_uint_32 fileFormat = 0;
    std::vector<std::uint8_t> rgb;
};

ReadBack readPng(const std::string& path)
{
    ReadBack result;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return result;
    result.width = image.width;
    result.height = image.height;
    result.fileFormat = image.format;
    image.format = PNG_FORMAT_RGB;
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    result.ok = png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr) != 0;
    return result;
}

std::string scratchPath(const char* name) { return ::testing::TempDir() + "prismora_" + name; }

TEST(PngFile, APictureReadsBackByteForByteTopRowFirst)
{
    const std::string path = scratchPath("png_file_test.png");
    ASSERT_TRUE(writeRgbPng(path.c_str(), pictureWidth, pictureHeight, kPicture.data()));
    const ReadBack back = readPng(path);
    std::remove(path.c_str());
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.height, 2u);
    // An opaque colour picture: RGB, no alpha, no palette, eight bits a channel.
    EXPECT_EQ(back.fileFormat, static_cast<png_uint_32>(PNG_FORMAT_RGB));
    EXPECT_EQ(back.rgb, kPicture);
}

TEST(PngFile, AFileThatCannotBeMadeOrAnEmptyPictureIsAFailure)
{
    EXPECT_FALSE(writeRgbPng("/nonexistent-folder/picture.png", pictureWidth, pictureHeight,
                             kPicture.data()));
    const std::string path = scratchPath("png_file_empty.png");
    EXPECT_FALSE(writeRgbPng(path.c_str(), 0, pictureHeight, kPicture.data()));
    std::remove(path.c_str());
}

}  // namespace
