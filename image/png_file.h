// PNG files of pictures as a screen shows them, written with libpng.
#pragma once

#include <cstdint>

// Writes width x height pixels of RGB bytes (three a pixel, rows top first, no padding) as an
// 8-bit RGB PNG file; false when it cannot be written.
bool writeRgbPng(const char* path, int width, int height, const std::uint8_t* rgb);
