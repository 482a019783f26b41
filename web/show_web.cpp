// The show's WebGL context, its frames on the animation callback and the page's visibility.
//
// Frames follow the push form of the frame pacing: the browser calls back once per display
// frame, and a frame is drawn only when 10 ms of the counter have passed since the last, so
// the show runs at the display's rate up to 100 frames a second. A hidden page draws
// nothing and asks for no callbacks. The canvas's drawing buffer follows its size on the
// page (times the device's pixel ratio, within what the browser can draw: web/canvas_size.h),
// checked on every frame that is drawn; a new size goes to the renderer's setViewport. Held
// still (?time=S), the show is stepped to S in 10 ms steps of scene time, as render_show
// steps it (render/show_steps.h), drawn there, and drawn again only when the canvas changes
// size.
//
// When the browser takes the WebGL context away (a GPU reset, a driver update, too many
// contexts), the renderer and the GL 1.1 layer are let go, the frames stop and the page is
// told; the page's default is prevented, so the browser may give the context back. On its
// return everything the renderer had on the GPU is gone: the layer starts afresh, and a new
// renderer starts the show again (with the pinned seed if there is one; a still is stepped
// to again).
#include "web/show_web.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "gl11/gl11.h"
#include "gl11/gles2_api_web.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/random.h"
#include "platform/system_clock.h"
#include "render/frame_pacing.h"
#include "render/kaleidoscope.h"
#include "render/show_steps.h"
#include "web/canvas_size.h"

namespace {

constexpr const char* canvasTarget = "#show";
// How long one callback may spend stepping towards a still, so the page stays responsive.
constexpr double stillStepBudgetMilliseconds = 25.0;

EM_JS(void, reportToPage, (const char* state, const char* detail), {
    if (Module["prismoraState"])
        Module["prismoraState"](UTF8ToString(state), UTF8ToString(detail));
});

struct Show {
    PageOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    CanvasLimits limits;
    std::unique_ptr<Kaleidoscope> kaleidoscope;
    FramePacer pacer;
    // The drawing-buffer size last asked of the canvas for its size on the page.
    CanvasSize asked{0, 0};
    bool hidden = false;
    bool lost = false;
    bool looping = false;
    bool reported = false;
    // The still: the steps towards it (made before the renderer), and whether the still
    // itself is drawn.
    std::optional<ShowSteps> still;
    bool stillDrawn = false;
};
Show show;

// The layer's table of WebGL functions, the page's own copy: on the steps towards a still,
// its draws and clears are left out. Those steps draw inside an empty scissor box, where a
// draw or a clear changes no pixel of colour or depth, so leaving them out changes nothing
// the still shows; everything else (the show's state, the buffers the layer fills, the
// afterglow's copy of the picture) goes on as before, and a step costs a third as much.
gl11::Gles2Api layerApi;
void skipDraw(GLenum, GLint, GLsizei) {}
void skipClear(GLbitfield) {}

// renderFrame and swapBuffers for the frame pacing. The browser presents the drawing buffer
// when the callback returns, whichever buffer the renderer drew into: the context keeps its
// contents between frames, so a frame drawn "into the front buffer" is drawn over the last.
struct WebFrontEnd {
    bool renderFrame(bool mirrors) { return show.kaleidoscope->renderFrame(mirrors); }
    void swapBuffers() {}
};

// The largest drawing buffer this context can draw into whole. A context that answers
// nothing (lost again at once) is taken at 1024 x 1024, which any WebGL device offers.
CanvasLimits contextLimits()
{
    GLint renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    gl11::webGles2Api().getIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    gl11::webGles2Api().getIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    CanvasLimits limits;
    if (renderbuffer <= 0 || viewport[0] <= 0 || viewport[1] <= 0) {
        limits.largestWidth = 1024;
        limits.largestHeight = 1024;
        return limits;
    }
    limits.largestWidth = std::min(renderbuffer, viewport[0]);
    limits.largestHeight = std::min(renderbuffer, viewport[1]);
    return limits;
}

// True when the canvas changed size (and the renderer was told).
bool fitCanvas()
{
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(canvasTarget, &cssWidth, &cssHeight);
    const CanvasSize size =
        drawingBufferSize(cssWidth, cssHeight, emscripten_get_device_pixel_ratio(), show.limits);
    if (size.width == show.asked.width && size.height == show.asked.height)
        return false;
    show.asked = size;
    emscripten_set_canvas_element_size(canvasTarget, size.width, size.height);
    // The browser may still give less than was asked (its own limits on memory): the
    // renderer draws into what there is, and the page stretches it over the canvas.
    int width = size.width;
    int height = size.height;
    emscripten_webgl_get_drawing_buffer_size(show.context, &width, &height);
    if (show.kaleidoscope)
        show.kaleidoscope->setViewport(width, height);
    return true;
}

void reportDrawn()
{
    if (show.reported)
        return;
    show.reported = true;
    reportToPage(show.options.stillPinned ? "still" : "running",
                 show.options.stillForReducedMotion ? "reduced-motion" : "");
}

// One step of scene time towards the still, drawn with nothing visible: every fragment falls
// outside an empty scissor box, so only the show's state moves on (and the draws themselves
// are left out: layerApi).
void stepHidden(std::int64_t target)
{
    show.still->step(target);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    layerApi.drawArrays = skipDraw;
    layerApi.clear = skipClear;
    show.kaleidoscope->renderFrame(show.options.mirrors);
    layerApi.drawArrays = gl11::webGles2Api().drawArrays;
    layerApi.clear = gl11::webGles2Api().clear;
    glDisable(GL_SCISSOR_TEST);
}

// Steps towards the still for a while; true once every step before it is taken, so that the
// next is the still's own frame.
bool stepTowardsStill()
{
    const std::int64_t target = show.options.stillMilliseconds;
    const double started = emscripten_get_now();
    while (show.still->nextMs(target) != target) {
        if (emscripten_get_now() - started > stillStepBudgetMilliseconds)
            return false;
        stepHidden(target);
    }
    return true;
}

void drawStill(WebFrontEnd& frontEnd, std::int64_t now, std::int64_t frequency)
{
    if (!show.stillDrawn && !stepTowardsStill())
        return;
    const bool resized = fitCanvas();
    if (show.stillDrawn && !resized)
        return;
    show.still->step(show.options.stillMilliseconds);  // the still's frame, again after a resize
    if (drawFrameIfDue(show.pacer, frontEnd, show.options.mirrors, now, frequency)) {
        show.stillDrawn = true;
        reportDrawn();
    }
}

EM_BOOL animationFrame(double, void*)
{
    if (show.hidden || !show.kaleidoscope) {
        show.looping = false;
        return EM_FALSE;
    }
    const std::int64_t now = platform::systemCounterNow();
    const std::int64_t frequency = platform::systemCounterFrequency();
    if (!frameDue(show.pacer, now, frequency))
        return EM_TRUE;
    WebFrontEnd frontEnd;
    if (show.options.stillPinned) {
        drawStill(frontEnd, now, frequency);
        return EM_TRUE;
    }
    fitCanvas();
    if (drawFrameIfDue(show.pacer, frontEnd, show.options.mirrors, now, frequency))
        reportDrawn();
    return EM_TRUE;
}

void startLoop()
{
    if (show.looping || show.hidden || !show.kaleidoscope)
        return;
    show.looping = true;
    emscripten_request_animation_frame_loop(animationFrame, nullptr);
}

// The layer and a renderer on the current context, the show from its start: on the page's
// first start, when the context comes back after a loss, and when a still is let go.
bool startRenderer(std::string& error)
{
    layerApi = gl11::webGles2Api();
    if (!gl11::start(layerApi, error))
        return false;
    show.limits = contextLimits();
    show.pacer = FramePacer{};
    show.reported = false;
    show.stillDrawn = false;
    if (show.options.stillPinned) {
        show.still.emplace();
    } else {
        show.still.reset();
        platform::unscriptCounter();
    }
    show.asked = CanvasSize{0, 0};
    fitCanvas();
    int width = show.asked.width;
    int height = show.asked.height;
    emscripten_webgl_get_drawing_buffer_size(show.context, &width, &height);
    show.kaleidoscope = std::make_unique<Kaleidoscope>(width, height);
    return true;
}

void stopRenderer()
{
    if (!show.kaleidoscope)
        return;
    show.kaleidoscope.reset();
    gl11::stop();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    show.hidden = event->hidden != 0;
    if (!show.hidden)
        startLoop();
    return EM_FALSE;
}

EM_BOOL contextLost(int, const void*, void*)
{
    show.lost = true;
    stopRenderer();
    reportToPage("lost", "");
    return EM_TRUE;  // the default prevented: the browser may restore the context
}

EM_BOOL contextRestored(int, const void*, void*)
{
    show.lost = false;
    std::string error;
    if (emscripten_webgl_make_context_current(show.context) != EMSCRIPTEN_RESULT_SUCCESS ||
        !startRenderer(error)) {
        reportToPage("failed", error.c_str());
        return EM_TRUE;
    }
    startLoop();
    return EM_TRUE;
}

bool createContext()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // the picture is opaque; the page shows nothing through it
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // the same pixels as the saver's
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // frames drawn over the last one
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = EM_FALSE;
    show.context = emscripten_webgl_create_context(canvasTarget, &attributes);
    return show.context > 0 &&
           emscripten_webgl_make_context_current(show.context) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

void startShow(const PageOptions& options)
{
    show.options = options;
    if (!createContext()) {
        reportToPage("no-webgl", "");
        return;
    }
    if (options.seedPinned)
        platform::pinCalendarSeconds(true, options.seed);
    std::string error;
    if (!startRenderer(error)) {
        reportToPage("failed", error.c_str());
        return;
    }
    emscripten_set_webglcontextlost_callback(canvasTarget, nullptr, EM_FALSE, contextLost);
    emscripten_set_webglcontextrestored_callback(canvasTarget, nullptr, EM_FALSE, contextRestored);

    EmscriptenVisibilityChangeEvent visibility{};
    emscripten_get_visibility_status(&visibility);
    show.hidden = visibility.hidden != 0;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    startLoop();
}

// The page's "Play" on a still it asked for (prefers-reduced-motion): the show starts to
// move, from its start.
extern "C" EMSCRIPTEN_KEEPALIVE void prismoraPlay()
{
    if (!show.options.stillPinned || show.lost || !show.kaleidoscope)
        return;
    show.options.stillPinned = false;
    show.options.stillForReducedMotion = false;
    stopRenderer();
    std::string error;
    if (!startRenderer(error)) {
        reportToPage("failed", error.c_str());
        return;
    }
    startLoop();
}
