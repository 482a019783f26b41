// A GLES 2 context on Mesa (EGL, surfaceless, llvmpipe) drawing into a framebuffer of its
// own, with the GLES 2 table the OpenGL 1.1 layer draws through: the layer's native test
// bench.
#pragma once

#include <cstdint>
#include <vector>

#include "gl11/gles2_api.h"

class Gles2Offscreen {
  public:
    // Makes the context current with an RGBA colour buffer and a 24-bit depth buffer of this
    // size; ok() says whether it worked.
    Gles2Offscreen(int width, int height);
    ~Gles2Offscreen();

    Gles2Offscreen(const Gles2Offscreen&) = delete;
    Gles2Offscreen& operator=(const Gles2Offscreen&) = delete;

    bool ok() const { return ready; }
    const gl11::Gles2Api& api() const { return table; }

    // The picture, top row first, as RGB bytes (what a screen shows: no alpha).
    std::vector<std::uint8_t> readRgbTopDown() const;

  private:
    gl11::Gles2Api table{};
    void* display = nullptr;
    void* context = nullptr;
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depth = 0;
    int w = 0;
    int h = 0;
    bool ready = false;
};
