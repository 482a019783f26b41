// The PNG writer, on libpng's simplified interface.
#include "image/png_file.h"

#include <png.h>

// Describes the pixels to libpng in one header, refusing sizes below 1 before the unsigned casts.
bool writeRgbPng(const char* path, int width, int height, const std::uint8_t* rgb)
{
    if (width < 1 || height < 1)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // Row stride 0 tells libpng the rows are packed without padding.
    return png_image_write_to_file(&image, path, 0, rgb, 0, nullptr) != 0;
}
