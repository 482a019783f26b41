// OSMesa context for tests: renders into a caller-owned buffer, read back with glReadPixels.
#include "offscreen/offscreen_gl.h"

#include <GL/osmesa.h>
#include <png.h>

#include <algorithm>
#include <cstdio>

// Owns a Mesa context together with the memory it draws into, four bytes per pixel. The context
// member is set only once creation and activation have both succeeded, so ok() covers both and
// must hold before anything is drawn or read. The reading methods turn OpenGL's bottom-up rows
// into top-down ones, and writePng builds on readTopDown.
OffscreenGl::OffscreenGl(int width, int height)
    : buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u), w(width),
      h(height)
{
    OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!ctx)
        return;
    if (!OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        // The member is still null here, so the destructor would not free this context.
        OSMesaDestroyContext(ctx);
        return;
    }
    // Rows top first in the buffer, like a screenshot.
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    context = ctx;
}

// The buffer is a member and is freed after this body, so it outlives the context drawing into it.
OffscreenGl::~OffscreenGl()
{
    if (context)
        OSMesaDestroyContext(static_cast<OSMesaContext>(context));
}

std::vector<std::uint8_t> OffscreenGl::readTopDown() const
{
    std::vector<std::uint8_t> bottomUp(buffer.size());
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(buffer.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4u;
    // Row y comes from row h - 1 - y: at height 480 the top row is read row 479.
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(h - 1 - y) * row, row,
                    topDown.data() + static_cast<std::size_t>(y) * row);
    return topDown;
}

OffscreenGl::Pixel OffscreenGl::pixel(int x, int y) const
{
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_FRONT);
    // x and y must lie inside the picture, as they are not checked here.
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool OffscreenGl::writePng(const char* path) const
{
    // The frame's alpha is whatever blending left behind; a screenshot is opaque.
    std::vector<std::uint8_t> rows = readTopDown();
    for (std::size_t i = 3; i < rows.size(); i += 4)
        rows[i] = 255;
    // Zeroing clears the fields libpng expects empty, and the version must be set before the call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets libpng work it out from the width and format.
    return png_image_write_to_file(&image, path, 0, rows.data(), 0, nullptr) != 0;
}
