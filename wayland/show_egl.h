// The show's GL: one EGL context on the compositor's connection (GLES 2 through the GL 1.1
// layer), one renderer, and an EGL window surface for each screen that shows it.
//
// Mesa's Wayland EGL configs keep no contents between swaps (none has
// EGL_SWAP_BEHAVIOR_PRESERVED_BIT), and the renderer may draw a frame over the last one, so
// the show is drawn into a framebuffer object of its own (colour and a depth buffer, as
// render_show's context has, so llvmpipe shades the picture as render_show's does), and each
// frame is copied from there to every screen that asked for one (glBlitFramebuffer, OpenGL
// ES 3.0). The picture is drawn once per frame at a size that holds every screen; each screen
// shows the centred part of its own shape (picture_fit.h), all of it where there is one.
#pragma once

#include <EGL/egl.h>
#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/frame_pacing.h"
#include "render/show_steps.h"
#include "wayland/picture_fit.h"
#include "wayland/wayland_options.h"

class Kaleidoscope;
struct Screen;

class ShowGl {
  public:
    ShowGl();
    ~ShowGl();
    ShowGl(const ShowGl&) = delete;
    ShowGl& operator=(const ShowGl&) = delete;

    // The EGL display on the connection, its config and context. False with the reason.
    bool open(wl_display* display, std::string& error);

    // Draws a frame (when one is due, or the still's once) and shows it on each screen that
    // asked for one; the screens are the show's, configured. False with the reason when the
    // GL cannot go on. nextDueMs: when screens wait for a frame not yet due, how many
    // milliseconds until it is; else -1.
    bool drawFor(const std::vector<Screen*>& screens, const WaylandOptions& options, int& nextDueMs,
                 std::string& error);

    // The screen's EGL surface and window go (it turns black or goes away).
    void detach(Screen& screen);

    // The renderer and the layer, then the context and the display.
    void close();

  private:
    struct Framebuffer;
    bool attach(Screen& screen, std::string& error);
    bool makeCurrent(Screen& screen);
    bool start(Screen& first, PixelSize picture, const WaylandOptions& options, std::string& error);
    void fitPicture(PixelSize picture, const WaylandOptions& options);
    void drawStill(const WaylandOptions& options);
    bool present(Screen& screen, bool running, std::string& error);

    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface current = EGL_NO_SURFACE;
    std::unique_ptr<Framebuffer> framebuffer;
    PixelSize pictureSize;
    bool layerStarted = false;
    std::optional<ShowSteps> still;
    std::unique_ptr<Kaleidoscope> kaleidoscope;
    FramePacer pacer;
};
