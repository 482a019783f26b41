// OSMesa context for tests: renders into a caller-owned buffer, read back with glReadPixels.
#include "offscreen/offscreen_gl.h"

#include <GL/osmesa.h>

#include "image/gl_rows.h"

// Keeps an OSMesa context and the memory it draws into together, and reads finished pixels back in
// top-first order. A constructor step that fails leaves the context null, which ok() reports. The
// readers work on whichever context is current, so this one must be current when they run.
OffscreenGl::OffscreenGl(int width, int height)
    : buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u), w(width),
      h(height)
{
    OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!ctx)
        return;
    if (!OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        OSMesaDestroyContext(ctx);
        return;
    }
    // Rows top first in the buffer, like a screenshot.
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    // Stored only once the context is current, so the destructor never sees one already destroyed.
    context = ctx;
}

OffscreenGl::~OffscreenGl()
{
    // The buffer member outlives this body, so the context goes before the memory it draws into.
    if (context)
        OSMesaDestroyContext(static_cast<OSMesaContext>(context));
}

std::vector<std::uint8_t> OffscreenGl::readRows(int channels) const
{
    std::vector<std::uint8_t> bottomUp(buffer.size());
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    return topDownFromGl(bottomUp.data(), w, h, channels);
}

std::vector<std::uint8_t> OffscreenGl::readTopDown() const { return readRows(4); }

std::vector<std::uint8_t> OffscreenGl::readRgbTopDown() const { return readRows(3); }

OffscreenGl::Pixel OffscreenGl::pixel(int x, int y) const
{
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_FRONT);
    // GL counts y from the bottom: at height 100, y = 0 reads row 99.
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}
