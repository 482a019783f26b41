// The show's EGL context, its framebuffer object, the renderer, and the copy of each frame to
// the screens that asked for one.
#include "wayland/show_egl.h"

#include <EGL/eglext.h>
#include <wayland-egl.h>

#include <algorithm>
#include <cstdio>

#include "gl11/gl11.h"
#include "gl11/gles2_api_egl.h"
#include "platform/gl.h"
#include "platform/random.h"
#include "platform/system_clock.h"
#include "render/kaleidoscope.h"
#include "wayland/client_wayland.h"

namespace {

template <class Function> void bind(Function*& slot, const char* name)
{
    slot = reinterpret_cast<Function*>(eglGetProcAddress(name));
}

std::string eglFailure(const char* what)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

// The window surfaces' config: 8 bits of red, green and blue and no alpha (the picture is
// opaque), no depth (the framebuffer object has it), for GLES 2 and above.
bool chooseConfig(EGLDisplay display, EGLConfig& chosen)
{
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, configs, 64, &count) || count < 1)
        return false;
    // Of those, exactly 8 bits a colour, no alpha first (an opaque surface), then any alpha.
    for (const EGLint alpha : {0, 8}) {
        for (EGLint i = 0; i < count; ++i) {
            EGLint red = 0;
            EGLint alphaSize = 0;
            eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
            eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &alphaSize);
            if (red == 8 && alphaSize == alpha) {
                chosen = configs[i];
                return true;
            }
        }
    }
    chosen = configs[0];
    return true;
}

void frameDone(void* data, wl_callback* callback, uint32_t)
{
    auto& screen = *static_cast<Screen*>(data);
    wl_callback_destroy(callback);
    screen.frameCallback = nullptr;
    screen.wantsFrame = true;
}

const wl_callback_listener frameListener = {frameDone};

}  // namespace

// The picture's framebuffer object: a colour renderbuffer without alpha (so what is copied to
// a window is opaque: a compositor that keeps the alpha bits of an XRGB buffer, as weston's
// headless one does, shows no blend of the sprites' alpha), a depth renderbuffer, and the
// GLES 3 functions that make it and copy from it (the layer's table has none of them).
struct ShowGl::Framebuffer {
    void (*genFramebuffers)(GLsizei, GLuint*) = nullptr;
    void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
    void (*genRenderbuffers)(GLsizei, GLuint*) = nullptr;
    void (*bindRenderbuffer)(GLenum, GLuint) = nullptr;
    void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
    void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
    GLenum (*checkFramebufferStatus)(GLenum) = nullptr;
    void (*deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
    void (*deleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
    void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                            GLenum) = nullptr;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;

    bool bindAll()
    {
        bind(genFramebuffers, "glGenFramebuffers");
        bind(bindFramebuffer, "glBindFramebuffer");
        bind(genRenderbuffers, "glGenRenderbuffers");
        bind(bindRenderbuffer, "glBindRenderbuffer");
        bind(renderbufferStorage, "glRenderbufferStorage");
        bind(framebufferRenderbuffer, "glFramebufferRenderbuffer");
        bind(checkFramebufferStatus, "glCheckFramebufferStatus");
        bind(deleteFramebuffers, "glDeleteFramebuffers");
        bind(deleteRenderbuffers, "glDeleteRenderbuffers");
        bind(blitFramebuffer, "glBlitFramebuffer");
        return genFramebuffers && bindFramebuffer && genRenderbuffers && bindRenderbuffer &&
               renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus &&
               deleteFramebuffers && deleteRenderbuffers && blitFramebuffer;
    }

    // Storage of the size for both buffers; the framebuffer stays bound for drawing.
    bool resize(PixelSize size)
    {
        if (!framebuffer) {
            genFramebuffers(1, &framebuffer);
            genRenderbuffers(1, &colour);
            genRenderbuffers(1, &depth);
        }
        bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        bindRenderbuffer(GL_RENDERBUFFER, colour);
        renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, size.width, size.height);
        framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        bindRenderbuffer(GL_RENDERBUFFER, depth);
        renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
        framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // The part of the picture into the whole of the current window's buffer; the scissor
    // test, the one state a blit obeys, is off between frames.
    void copyTo(PixelRect part, PixelSize window)
    {
        bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool scaled = part.width != window.width || part.height != window.height;
        blitFramebuffer(part.x, part.y, part.x + part.width, part.y + part.height, 0, 0,
                        window.width, window.height, GL_COLOR_BUFFER_BIT,
                        scaled ? GL_LINEAR : GL_NEAREST);
        bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }

    void release()
    {
        if (!framebuffer)
            return;
        deleteFramebuffers(1, &framebuffer);
        const GLuint buffers[] = {colour, depth};
        deleteRenderbuffers(2, buffers);
        framebuffer = colour = depth = 0;
    }
};

namespace {

// renderFrame and swapBuffers for the push pacing. The whole picture is in the framebuffer
// object after every frame, whichever buffer the renderer drew "into", so every frame is
// shown: swapBuffers copies it to the screens.
template <class Present> struct FrameTarget {
    Kaleidoscope& kaleidoscope;
    Present presentAll;
    bool renderFrame(bool mirrors)
    {
        kaleidoscope.renderFrame(mirrors);
        return true;
    }
    void swapBuffers() { presentAll(); }
};

}  // namespace

ShowGl::ShowGl() = default;

ShowGl::~ShowGl() { close(); }

bool ShowGl::open(wl_display* wlDisplay, std::string& error)
{
    display = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, wlDisplay, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        display = EGL_NO_DISPLAY;
        error = eglFailure("EGL on the Wayland display");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !chooseConfig(display, config)) {
        error = "EGL offers no config for an OpenGL ES window";
        return false;
    }
    // OpenGL ES 3.0 for glBlitFramebuffer; the layer draws through its GLES 2 part.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = eglFailure("an OpenGL ES 3.0 context");
        return false;
    }
    framebuffer = std::make_unique<Framebuffer>();
    if (!framebuffer->bindAll()) {
        error = "the GL has no framebuffer objects or glBlitFramebuffer";
        return false;
    }
    return true;
}

bool ShowGl::attach(Screen& screen, std::string& error)
{
    const PixelSize size = screen.drawable();
    screen.eglWindow = wl_egl_window_create(screen.surface, size.width, size.height);
    if (!screen.eglWindow) {
        error = "cannot make an EGL window";
        return false;
    }
    screen.eglSurface = eglCreatePlatformWindowSurface(display, config, screen.eglWindow, nullptr);
    if (screen.eglSurface == EGL_NO_SURFACE) {
        error = eglFailure("an EGL window surface");
        return false;
    }
    screen.eglSize = size;
    screen.swapIntervalSet = false;
    return true;
}

void ShowGl::detach(Screen& screen)
{
    if (screen.frameCallback)
        wl_callback_destroy(screen.frameCallback);
    screen.frameCallback = nullptr;
    if (screen.eglSurface != EGL_NO_SURFACE) {
        if (current == screen.eglSurface) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
            current = EGL_NO_SURFACE;
        }
        eglDestroySurface(display, screen.eglSurface);
    }
    if (screen.eglWindow)
        wl_egl_window_destroy(screen.eglWindow);
    screen.eglSurface = EGL_NO_SURFACE;
    screen.eglWindow = nullptr;
}

bool ShowGl::makeCurrent(Screen& screen)
{
    if (current != screen.eglSurface) {
        if (!eglMakeCurrent(display, screen.eglSurface, screen.eglSurface, context))
            return false;
        current = screen.eglSurface;
    }
    // Every swap returns at once: frames are paced by the compositor's frame callbacks,
    // which the loop waits for itself, beside the stop signals.
    if (!screen.swapIntervalSet)
        screen.swapIntervalSet = eglSwapInterval(display, 0) == EGL_TRUE;
    return true;
}

bool ShowGl::start(Screen& first, PixelSize picture, const WaylandOptions& options,
                   std::string& error)
{
    if (!makeCurrent(first)) {
        error = eglFailure("eglMakeCurrent");
        return false;
    }
    if (!framebuffer->resize(picture)) {
        error = "cannot make the picture's framebuffer object";
        return false;
    }
    const gl11::Gles2Api& table = gl11::eglGles2Api();
    if (!gl11::complete(table)) {
        error = "the GL lacks a GLES 2 function the GL 1.1 layer draws with";
        return false;
    }
    table.viewport(0, 0, picture.width, picture.height);
    table.scissor(0, 0, picture.width, picture.height);
    if (!gl11::start(table, error))
        return false;
    layerStarted = true;
    pictureSize = picture;
    if (options.seedPinned)
        platform::pinCalendarSeconds(true, options.seed);
    if (options.stillPinned)
        still.emplace();
    kaleidoscope = std::make_unique<Kaleidoscope>(picture.width, picture.height);
    if (still)
        drawStill(options);
    return true;
}

// The steps towards the still drawn with nothing visible (every fragment outside an empty
// scissor box, so only the show's state moves on), then the still's own frame.
void ShowGl::drawStill(const WaylandOptions& options)
{
    const std::int64_t target = options.stillMilliseconds;
    while (still->nextMs(target) != target && !still->reached(target)) {
        still->step(target);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        kaleidoscope->renderFrame(options.mirrors);
        glDisable(GL_SCISSOR_TEST);
    }
    still->step(target);  // the still's frame, again after a resize
    kaleidoscope->renderFrame(options.mirrors);
}

void ShowGl::fitPicture(PixelSize picture, const WaylandOptions& options)
{
    if (picture.width == pictureSize.width && picture.height == pictureSize.height)
        return;
    pictureSize = picture;
    framebuffer->resize(picture);
    kaleidoscope->setViewport(picture.width, picture.height);
    if (still)
        drawStill(options);
}

bool ShowGl::present(Screen& screen, bool running, std::string& error)
{
    if (!makeCurrent(screen)) {
        error = eglFailure("eglMakeCurrent");
        return false;
    }
    if (running && !screen.frameCallback) {
        screen.frameCallback = wl_surface_frame(screen.surface);
        wl_callback_add_listener(screen.frameCallback, &frameListener, &screen);
    }
    wl_surface_set_buffer_scale(screen.surface, screen.scale);
    const PixelSize window = screen.drawable();
    framebuffer->copyTo(centredPart(pictureSize, window), window);
    if (!eglSwapBuffers(display, screen.eglSurface)) {
        error = eglFailure("eglSwapBuffers");
        return false;
    }
    screen.wantsFrame = false;
    if (screen.blackBuffer) {  // replaced by the show's first frame: no longer needed
        wl_buffer_destroy(screen.blackBuffer);
        screen.blackBuffer = nullptr;
    }
    return true;
}

bool ShowGl::drawFor(const std::vector<Screen*>& screens, const WaylandOptions& options,
                     int& nextDueMs, std::string& error)
{
    nextDueMs = -1;
    std::vector<PixelSize> sizes;
    std::vector<Screen*> wanting;
    for (Screen* screen : screens) {
        const PixelSize size = screen->drawable();
        if (!screen->eglWindow && !attach(*screen, error))
            return false;
        if (size.width != screen->eglSize.width || size.height != screen->eglSize.height) {
            wl_egl_window_resize(screen->eglWindow, size.width, size.height, 0, 0);
            screen->eglSize = size;
        }
        sizes.push_back(size);
        if (screen->wantsFrame)
            wanting.push_back(screen);
    }
    if (wanting.empty())
        return true;
    const PixelSize picture = pictureSizeFor(sizes);
    if (!kaleidoscope && !start(*wanting.front(), picture, options, error))
        return false;
    bool ok = true;
    auto presentAll = [&] {
        for (Screen* screen : wanting)
            ok = ok && present(*screen, !still, error);
    };
    if (still) {
        fitPicture(picture, options);
        presentAll();
        return ok;
    }
    const std::int64_t now = platform::systemCounterNow();
    const std::int64_t frequency = platform::systemCounterFrequency();
    if (!frameDue(pacer, now, frequency)) {
        const std::int64_t dueCount =
            pacer.lastFrameCount + frequency * framePauseMilliseconds / 1000;
        nextDueMs = static_cast<int>(std::clamp<std::int64_t>(
            (dueCount - now) * 1000 / frequency + 1, 1, framePauseMilliseconds));
        return true;
    }
    fitPicture(picture, options);
    FrameTarget<decltype(presentAll)> target{*kaleidoscope, presentAll};
    drawFrameIfDue(pacer, target, options.mirrors, now, frequency);
    return ok;
}

void ShowGl::close()
{
    if (display == EGL_NO_DISPLAY)
        return;
    if (context != EGL_NO_CONTEXT) {
        // The renderer and the layer end with the context current (no surface needed).
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        kaleidoscope.reset();
        still.reset();
        if (layerStarted)
            gl11::stop();
        layerStarted = false;
        if (framebuffer)
            framebuffer->release();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    framebuffer.reset();
    context = EGL_NO_CONTEXT;
    current = EGL_NO_SURFACE;
    eglTerminate(display);
    eglReleaseThread();
    display = EGL_NO_DISPLAY;
}
