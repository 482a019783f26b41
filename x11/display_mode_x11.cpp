// The display mode's run: the display and its resources, the windows and the GL context, and
// the frame loop with its events, its pause and its sleep while nobody can see the picture.
#include "x11/display_mode_x11.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cstdint>

#include "platform/gl.h"
#include "platform/random.h"
#include "platform/stop_signals.h"
#include "render/frame_pacing.h"
#include "render/polygon_count.h"
#include "x11/errors_x11.h"
#include "x11/frame_rate_text.h"
#include "x11/resources_x11.h"
#include "x11/show_seed.h"
#include "x11/window_cover_x11.h"
#include "x11/windows_x11.h"

static_assert(defaultDelayMicroseconds == framePauseMilliseconds * 1000,
              "-delay's default is the pause every front end keeps");

namespace {

bool calendarSeedAlone = false;

std::int64_t clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t monotonicNs() { return clockNs(CLOCK_MONOTONIC); }

// What the events so far have said. The drawable is seen when it is viewable, not fully
// obscured, and not hidden by the windows stacked around it. X reports the change to
// viewable (and each change while viewable) with a VisibilityNotify, the change to
// unviewable with an UnmapNotify. The stacking order is read again after each event that
// can change it: the server calls a window with backing store (the daemon's) and the root
// window unobscured however they are covered.
struct LoopState {
    bool end = false;
    int width = 0;  // the followed window's size
    int height = 0;
    bool viewable = false;
    bool obscured = false;
    bool covered = false;
    bool stackChanged = true;  // covered is to be worked out again

    bool seen() const { return viewable && !obscured && !covered; }
};

// The events that may move a window over the drawable or away from it, among the
// drawable's children, its ancestors' or their siblings.
bool changesStack(int type)
{
    switch (type) {
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
    case CirculateNotify:
    case ReparentNotify:
    case GravityNotify:
    case DestroyNotify:
    case VisibilityNotify:
        return true;
    default:
        return false;
    }
}

void handleEvent(Session& session, Atom deleteWindow, const XEvent& event, LoopState& state)
{
    if (changesStack(event.type))
        state.stackChanged = true;
    switch (event.type) {
    case ConfigureNotify:
        if (event.xconfigure.window == session.window) {
            state.width = event.xconfigure.width;
            state.height = event.xconfigure.height;
        }
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == session.window ||
            event.xdestroywindow.window == session.drawable)
            state.end = true;
        break;
    case UnmapNotify:
        if (event.xunmap.window == session.window || event.xunmap.window == session.drawable)
            state.viewable = false;
        break;
    case VisibilityNotify:
        if (event.xvisibility.window == session.drawable) {
            state.viewable = true;
            state.obscured = event.xvisibility.state == VisibilityFullyObscured;
        }
        break;
    case ClientMessage:
        // Only the program's own window takes these: the window manager's close button, a
        // WM_PROTOCOLS message naming WM_DELETE_WINDOW (another message that happens to
        // carry that atom closes nothing).
        if (session.ownWindow && event.xclient.format == 32 &&
            event.xclient.message_type == XInternAtom(session.display, "WM_PROTOCOLS", False) &&
            static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
            state.end = true;
        break;
    case KeyPress: {
        XKeyEvent key = event.xkey;
        const KeySym symbol = XLookupKeysym(&key, 0);
        if (session.ownWindow && (symbol == XK_q || symbol == XK_Q || symbol == XK_Escape))
            state.end = true;
        break;
    }
    default:
        break;
    }
}

// Handles the events that have come (XPending also sends what Xlib has buffered).
void handleEvents(Session& session, Atom deleteWindow, LoopState& state)
{
    while (!state.end && XPending(session.display) > 0) {
        XEvent event;
        XNextEvent(session.display, &event);
        handleEvent(session, deleteWindow, event, state);
    }
}

// Sleeps until the X connection has something to read, a stop signal comes, or the
// deadline (nanoseconds of monotonicNs; negative: none) has passed; not at all while Xlib
// holds events already read (XPending also sends what Xlib has buffered).
void waitForX(Display* display, std::int64_t deadlineNs)
{
    if (XPending(display) > 0)
        return;
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {stopWakeFd(), POLLIN, 0}};
    const nfds_t count = stopWakeFd() >= 0 ? 2 : 1;
    timespec timeout{};
    timespec* until = nullptr;
    if (deadlineNs >= 0) {
        const std::int64_t left = deadlineNs - monotonicNs();
        if (left > 0) {
            timeout.tv_sec = static_cast<time_t>(left / 1000000000);
            timeout.tv_nsec = static_cast<long>(left % 1000000000);
        }
        until = &timeout;
    }
    ppoll(watched, count, until, nullptr);
}

// The pause after a frame, with the events that come meanwhile handled as they come.
void pauseAfterFrame(Session& session, Atom deleteWindow, long microseconds, LoopState& state)
{
    const std::int64_t deadline = monotonicNs() + static_cast<std::int64_t>(microseconds) * 1000;
    for (;;) {
        handleEvents(session, deleteWindow, state);
        if (state.end || stopRequested() || monotonicNs() >= deadline)
            return;
        waitForX(session.display, deadline);
    }
}

// One frame: the renderer's, the observer's hooks around it, the frame rate's text over it,
// and the swap when the renderer drew into the back buffer; a frame presented is counted
// with the process's processor time and the frame's polygons.
struct FrameSteps {
    Session& session;
    FrameObserver* observer;
    bool showFrameRate;
    // The visual has a stencil buffer too: cleared with the renderer's colour and depth
    // clear, the whole depth-and-stencil buffer is reset in one pass (llvmpipe otherwise
    // resets the depth bits alone, pixel by pixel, keeping the stencil bits).
    bool clearStencil;
    FrameRateText frameRate;
    bool observerDone = false;

    void draw(int width, int height, bool mirrors)
    {
        if (observer)
            observer->beforeFrame();
        if (clearStencil)
            glClear(GL_STENCIL_BUFFER_BIT);
        const bool presented = session.kaleidoscope->renderFrame(mirrors);
        if (observer && !observer->afterFrame(width, height))
            observerDone = true;
        if (showFrameRate)
            drawFrameRateText(frameRate.text(), width, height);
        if (presented) {
            glXSwapBuffers(session.display, session.drawable);
            frameRate.frameShown(monotonicNs(), clockNs(CLOCK_PROCESS_CPUTIME_ID),
                                 lastFramePolygons());
        }
    }
};

// The renderer seeds its generator with the calendar seconds; this front end's seed has the
// screen and the window in it too, and is handed over as those seconds while the renderer
// is made.
void createRenderer(Session& session, int width, int height)
{
    const std::uint32_t seconds = platform::calendarSeconds();
    const std::uint32_t seed =
        calendarSeedAlone
            ? seconds
            : showSeed(seconds, session.screen, static_cast<std::uint32_t>(session.window));
    platform::pinCalendarSeconds(true, seed);
    session.kaleidoscope = std::make_unique<Kaleidoscope>(width, height);
    platform::pinCalendarSeconds(false);
}

bool createContext(Session& session)
{
    Display* display = session.display;
    session.context = glXCreateContext(display, &session.visualInfo, nullptr, True);
    if (!session.context) {
        fail("cannot create an OpenGL context for window 0x%lx", session.drawable);
        return false;
    }
    if (!glXMakeCurrent(display, session.drawable, session.context)) {
        fail("cannot make the OpenGL context current for window 0x%lx", session.drawable);
        return false;
    }
    session.current = true;
    return true;
}

int runFrameLoop(Session& session, const DisplayModeOptions& options, FrameObserver* observer,
                 LoopState& state)
{
    Display* display = session.display;
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    FrameSteps frame{session, observer, options.showFrameRate, session.visual.stencilBits > 0,
                     FrameRateText{}};
    int width = state.width;
    int height = state.height;
    CoverWatch coverWatch;
    while (!stopRequested() && !frame.observerDone) {
        handleEvents(session, deleteWindow, state);
        if (state.end || stopRequested())
            break;
        if (recordedXError().happened) {
            // Drawing into a window that has just been destroyed fails before the news of
            // its end arrives: that is the end of the run, not an error of it.
            XWindowAttributes attributes{};
            if (!readAttributes(display, session.window, attributes))
                break;
            return fail("X error: %s", describeXError(display, recordedXError().event).c_str());
        }
        if (state.width > 0 && state.height > 0 &&
            (state.width != width || state.height != height)) {
            width = state.width;
            height = state.height;
            followSize(session, width, height);
            session.kaleidoscope->setViewport(width, height);
        }
        if (state.stackChanged) {
            const Exposure exposure = drawableExposure(display, session.drawable, coverWatch);
            state.stackChanged = exposure == Exposure::Again;
            if (exposure != Exposure::Again)
                state.covered = exposure == Exposure::Covered;
        }
        if (!state.seen()) {
            // Nobody can see the picture: no frames until that changes. The scene clock
            // runs on meanwhile, as it always does.
            frame.frameRate.restart();
            waitForX(display, -1);
            continue;
        }
        frame.draw(width, height, options.mirrors);
        pauseAfterFrame(session, deleteWindow, options.delayMicroseconds, state);
    }
    return 0;
}

}  // namespace

void seedWithCalendarAlone(bool alone) { calendarSeedAlone = alone; }

int runDisplayMode(const ParsedOptions& parsed, FrameObserver* observer)
{
    reopenClosedStandardStreams();
    installStopSignals();
    DisplayModeOptions options = parsed.options;
    Session session;
    session.display = XOpenDisplay(options.display.empty() ? nullptr : options.display.c_str());
    if (!session.display)
        return fail("cannot open display \"%s\"", displayName(options));
    Display* display = session.display;
    if (options.synchronous)
        XSynchronize(display, True);
    recordXErrors();
    applyXResources(display, options, parsed.setOnCommandLine);
    int glxErrorBase = 0;
    int glxEventBase = 0;
    if (!glXQueryExtension(display, &glxErrorBase, &glxEventBase))
        return fail("display \"%s\" has no GLX extension: OpenGL cannot draw there",
                    displayName(options));
    if (!prepareWindows(options, session) || !createContext(session))
        return 1;

    XWindowAttributes attributes{};
    if (!readAttributes(display, session.window, attributes))
        return 0;  // gone already
    LoopState state;
    state.width = attributes.width;
    state.height = attributes.height;
    state.viewable = session.startsViewable;
    createRenderer(session, attributes.width, attributes.height);
    return runFrameLoop(session, options, observer, state);
}
