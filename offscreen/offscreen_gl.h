// An offscreen OpenGL context on Mesa (OSMesa, llvmpipe) for rendering tests and tools.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl.h"

class OffscreenGl {
  public:
    // Creates an RGBA context with a 24-bit depth buffer and makes it current.
    OffscreenGl(int width, int height);
    ~OffscreenGl();

    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ok() const { return context != nullptr; }
    int width() const { return w; }
    int height() const { return h; }

    // The pixel at (x, y), y counted from the top of the picture, as RGBA bytes.
    struct Pixel {
        std::uint8_t r, g, b, a;
    };
    Pixel pixel(int x, int y) const;

    // The whole picture read back with glReadPixels, top row first, RGBA.
    std::vector<std::uint8_t> readTopDown() const;
    // The same as a screen shows it, RGB: the frame's alpha holds what blending left there.
    std::vector<std::uint8_t> readRgbTopDown() const;

  private:
    std::vector<std::uint8_t> readRows(int channels) const;

    void* context = nullptr;
    std::vector<std::uint8_t> buffer;
    int w = 0;
    int h = 0;
};
