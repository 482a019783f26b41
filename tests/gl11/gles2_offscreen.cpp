// Mesa's GLES 2 through EGL without a window: the surfaceless platform, software rendering.
#include "gles2_offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

#include "gl11/gles2_api_egl.h"
#include "image/gl_rows.h"

namespace {

// Sets up a GLES 2 context without a window and a framebuffer object to draw into, and takes both
// down again. The constructor works in steps and returns at the first one that fails, which leaves
// ready false; the destructor reads display and context to see how far it came. What is drawn
// through table lands in the two renderbuffers, and readRgbTopDown fetches the colour from there,
// so the context and the framebuffer must still be bound when it is called.
template <class Function> void bind(Function*& slot, const char* name)
{
    slot = reinterpret_cast<Function*>(eglGetProcAddress(name));
}

// Framebuffer objects are the test bench's own business, not the layer's.
struct FramebufferApi {
    void (*genFramebuffers)(GLsizei, GLuint*);
    void (*bindFramebuffer)(GLenum, GLuint);
    void (*genRenderbuffers)(GLsizei, GLuint*);
    void (*bindRenderbuffer)(GLenum, GLuint);
    void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
    GLenum (*checkFramebufferStatus)(GLenum);
    void (*deleteFramebuffers)(GLsizei, const GLuint*);
    void (*deleteRenderbuffers)(GLsizei, const GLuint*);
};

FramebufferApi framebufferApi()
{
    FramebufferApi f{};
    bind(f.genFramebuffers, "glGenFramebuffers");
    bind(f.bindFramebuffer, "glBindFramebuffer");
    bind(f.genRenderbuffers, "glGenRenderbuffers");
    bind(f.bindRenderbuffer, "glBindRenderbuffer");
    bind(f.renderbufferStorage, "glRenderbufferStorage");
    bind(f.framebufferRenderbuffer, "glFramebufferRenderbuffer");
    bind(f.checkFramebufferStatus, "glCheckFramebufferStatus");
    bind(f.deleteFramebuffers, "glDeleteFramebuffers");
    bind(f.deleteRenderbuffers, "glDeleteRenderbuffers");
    return f;
}

}  // namespace

Gles2Offscreen::Gles2Offscreen(int width, int height) : w(width), h(height)
{
    // The last argument 0 keeps a value already set in the environment. It comes before EGL is
    // initialised because Mesa reads the variable while it picks a driver.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return;
    EGLDisplay eglDisplay =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (eglDisplay == EGL_NO_DISPLAY || !eglInitialize(eglDisplay, nullptr, nullptr))
        return;
    // Kept only once eglInitialize has succeeded, so the destructor never terminates a display
    // that was not initialised.
    display = eglDisplay;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // No config is needed because no EGL surface is made: the colour and depth formats come from
    // the renderbuffers below.
    EGLContext eglContext =
        eglCreateContext(eglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (eglContext == EGL_NO_CONTEXT)
        return;
    context = eglContext;
    if (!eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext))
        return;
    table = gl11::eglGles2Api();
    if (!gl11::complete(table))
        return;

    const FramebufferApi f = framebufferApi();
    f.genFramebuffers(1, &framebuffer);
    f.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.genRenderbuffers(1, &colour);
    f.bindRenderbuffer(GL_RENDERBUFFER, colour);
    f.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    f.genRenderbuffers(1, &depth);
    f.bindRenderbuffer(GL_RENDERBUFFER, depth);
    f.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // The one place where ready can become true; each early return above leaves it false.
    ready = f.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A context takes its first viewport and scissor box from the surface it is bound to. There is
    // none here, so both would start empty and drawing would leave no pixels.
    table.viewport(0, 0, width, height);
    table.scissor(0, 0, width, height);
}

Gles2Offscreen::~Gles2Offscreen()
{
    if (!display)
        return;
    if (context) {
        const FramebufferApi f = framebufferApi();
        if (framebuffer)
            f.deleteFramebuffers(1, &framebuffer);
        // Either name may still be 0 if the constructor stopped early; GL ignores 0 when deleting.
        const GLuint buffers[] = {colour, depth};
        f.deleteRenderbuffers(2, buffers);
        // Comes after the deletions, which need the context current, and before eglDestroyContext,
        // which puts off destroying a context that is still current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    eglTerminate(display);
}

std::vector<std::uint8_t> Gles2Offscreen::readRgbTopDown() const
{
    // Four bytes a pixel make every row a multiple of 4 bytes, so GL's default pack alignment adds
    // no padding: a width of 3 gives rows of 12 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    table.readPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return topDownFromGl(rgba.data(), w, h, 3);
}
