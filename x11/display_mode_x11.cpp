// The display mode's X11 and GLX glue: the window (found or made), its GL context, the frame
// loop with its events, and teardown in reverse order.
#include "x11/display_mode_x11.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/gl.h"
#include "render/frame_pacing.h"
#include "render/kaleidoscope.h"

namespace {

// The renderer draws with depth tests and presents by swapping: a window's visual must be
// RGBA with a double buffer and a depth buffer of at least this many bits.
constexpr int leastDepthBits = 16;
constexpr int defaultWidth = 960;
constexpr int defaultHeight = 540;

// The signal that asked the loop to end, 0 while none has.
volatile std::sig_atomic_t stopSignal = 0;

void requestStop(int signal) { stopSignal = signal; }

// Without SA_RESTART, so the frame's pause ends at once and the loop sees the request
// within the frame it arrived in.
void installStopSignals()
{
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// X errors arrive asynchronously; the first since the last clear is kept here and looked at
// between frames. (A handler may make no X calls of its own.)
struct RecordedError {
    bool happened = false;
    XErrorEvent event{};
};
RecordedError recordedError;

int recordError(Display*, XErrorEvent* event)
{
    if (!recordedError.happened) {
        recordedError.happened = true;
        recordedError.event = *event;
    }
    return 0;
}

void clearError() { recordedError = RecordedError{}; }

// True when the window exists: its attributes can be read.
bool readAttributes(Display* display, Window window, XWindowAttributes& attributes)
{
    XSync(display, False);
    clearError();
    const Status status = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    const bool exists = status != 0 && !recordedError.happened;
    clearError();
    return exists;
}

bool suitableVisual(Display* display, XVisualInfo* visual)
{
    int useGl = 0;
    int rgba = 0;
    int doubleBuffer = 0;
    int depthBits = 0;
    return glXGetConfig(display, visual, GLX_USE_GL, &useGl) == 0 && useGl &&
           glXGetConfig(display, visual, GLX_RGBA, &rgba) == 0 && rgba &&
           glXGetConfig(display, visual, GLX_DOUBLEBUFFER, &doubleBuffer) == 0 && doubleBuffer &&
           glXGetConfig(display, visual, GLX_DEPTH_SIZE, &depthBits) == 0 &&
           depthBits >= leastDepthBits;
}

struct XFreeDeleter {
    void operator()(XVisualInfo* info) const { XFree(info); }
};
using VisualInfo = std::unique_ptr<XVisualInfo, XFreeDeleter>;

// Everything acquired for the run, released in reverse by the destructor.
struct Session {
    Display* display = nullptr;
    Window window = 0;
    bool ownWindow = false;
    Colormap colormap = 0;
    GLXContext context = nullptr;
    bool current = false;
    std::unique_ptr<Kaleidoscope> kaleidoscope;

    ~Session()
    {
        if (!display)
            return;
        kaleidoscope.reset();  // while the context is still current
        if (current)
            glXMakeCurrent(display, None, nullptr);
        if (context)
            glXDestroyContext(display, context);
        if (ownWindow)
            XDestroyWindow(display, window);
        if (colormap)
            XFreeColormap(display, colormap);
        XCloseDisplay(display);
    }
};

const char* displayName(const DisplayModeOptions& options)
{
    return XDisplayName(options.display.empty() ? nullptr : options.display.c_str());
}

// Prints the message of a failed run; the run then ends with status 1.
__attribute__((format(printf, 1, 2))) int fail(const char* format, ...)
{
    std::fputs("prismora: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    return 1;
}

// The window to draw in for -root and -window-id: the daemon's, the root window, or the
// one named. 0 after a message.
Window existingWindow(const DisplayModeOptions& options, Display* display)
{
    if (options.target == DrawTarget::WindowId)
        return options.windowId;
    const char* fromDaemon = std::getenv("XSCREENSAVER_WINDOW");
    if (fromDaemon && *fromDaemon) {
        std::uint32_t id = 0;
        if (!parseWindowId(fromDaemon, id)) {
            fail("$XSCREENSAVER_WINDOW is no window id: \"%s\"", fromDaemon);
            return 0;
        }
        return id;
    }
    return DefaultRootWindow(display);
}

// A window of the program's own, with the best visual for the renderer; null visual after a
// message.
VisualInfo createOwnWindow(const DisplayModeOptions& options, Session& session)
{
    Display* display = session.display;
    const int screen = DefaultScreen(display);
    int request[] = {
        GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE,   1,   GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE,
        1,        GLX_DEPTH_SIZE,   leastDepthBits, None};
    VisualInfo visual(glXChooseVisual(display, screen, request));
    if (!visual) {
        fail("display \"%s\" has no OpenGL visual with a double buffer and a depth buffer",
             displayName(options));
        return nullptr;
    }
    const Window root = RootWindow(display, screen);
    const WindowGeometry& g = options.geometry;
    const int width = g.hasSize ? g.width : defaultWidth;
    const int height = g.hasSize ? g.height : defaultHeight;
    int x = g.x;
    int y = g.y;
    if (g.xFromRight)
        x = DisplayWidth(display, screen) - width - g.x;
    if (g.yFromBottom)
        y = DisplayHeight(display, screen) - height - g.y;

    session.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = session.colormap;
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask | KeyPressMask;
    session.window =
        XCreateWindow(display, root, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, visual->depth, InputOutput, visual->visual,
                      CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    session.ownWindow = true;

    XStoreName(display, session.window, "Prismora");
    XClassHint classHint{};
    char resourceName[] = "prismora";
    char resourceClass[] = "Prismora";
    classHint.res_name = resourceName;
    classHint.res_class = resourceClass;
    XSetClassHint(display, session.window, &classHint);
    XSizeHints hints{};
    if (g.hasSize)
        hints.flags |= USSize;
    if (g.hasPosition)
        hints.flags |= USPosition;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, session.window, &hints);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, session.window, &deleteWindow, 1);
    XMapWindow(display, session.window);
    return visual;
}

// The visual of an existing window, if the renderer can draw with it; null after a message.
VisualInfo useExistingWindow(const DisplayModeOptions& options, Session& session)
{
    Display* display = session.display;
    XWindowAttributes attributes{};
    if (!readAttributes(display, session.window, attributes)) {
        fail("there is no window 0x%lx on display \"%s\"", session.window, displayName(options));
        return nullptr;
    }
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    VisualInfo visual(XGetVisualInfo(display, VisualIDMask, &wanted, &count));
    if (!visual || !suitableVisual(display, visual.get())) {
        fail("window 0x%lx has no OpenGL visual with a double buffer and a depth buffer",
             session.window);
        return nullptr;
    }
    // Its size changes and its end, never its input: the daemon owns input and locking.
    XSelectInput(display, session.window, StructureNotifyMask);
    return visual;
}

// The frame's steps for drawPacedFrame, the observer's hooks around the renderer.
struct X11FrontEnd {
    Session& session;
    FrameObserver* observer;
    int width;
    int height;
    bool observerDone = false;

    bool renderFrame(bool mirrors)
    {
        if (observer)
            observer->beforeFrame();
        const bool presented = session.kaleidoscope->renderFrame(mirrors);
        if (observer && !observer->afterFrame(width, height))
            observerDone = true;
        return presented;
    }
    void swapBuffers() { glXSwapBuffers(session.display, session.window); }
    void sleepMilliseconds(unsigned milliseconds)
    {
        const timespec pause{0, static_cast<long>(milliseconds) * 1000000L};
        nanosleep(&pause, nullptr);  // a stop signal ends it early
    }
};

// What the events since the last frame asked for.
struct EventOutcome {
    bool end = false;
    int width = 0;
    int height = 0;
};

void handleEvents(Session& session, Atom deleteWindow, EventOutcome& outcome)
{
    Display* display = session.display;
    while (!outcome.end && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case ConfigureNotify:
            if (event.xconfigure.window == session.window) {
                outcome.width = event.xconfigure.width;
                outcome.height = event.xconfigure.height;
            }
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == session.window)
                outcome.end = true;
            break;
        case ClientMessage:
            // Only the program's own window takes these: the window manager's close button.
            if (session.ownWindow && event.xclient.format == 32 &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                outcome.end = true;
            break;
        case KeyPress: {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            if (session.ownWindow && (key == XK_q || key == XK_Q || key == XK_Escape))
                outcome.end = true;
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

int runDisplayMode(const DisplayModeOptions& options, FrameObserver* observer)
{
    installStopSignals();
    Session session;
    session.display = XOpenDisplay(options.display.empty() ? nullptr : options.display.c_str());
    if (!session.display)
        return fail("cannot open display \"%s\"", displayName(options));
    Display* display = session.display;
    XSetErrorHandler(recordError);
    int glxErrorBase = 0;
    int glxEventBase = 0;
    if (!glXQueryExtension(display, &glxErrorBase, &glxEventBase))
        return fail("display \"%s\" has no GLX extension: OpenGL cannot draw there",
                    displayName(options));

    VisualInfo visual;
    if (options.target == DrawTarget::OwnWindow) {
        visual = createOwnWindow(options, session);
    } else {
        session.window = existingWindow(options, display);
        if (!session.window)
            return 1;
        visual = useExistingWindow(options, session);
    }
    if (!visual)
        return 1;

    session.context = glXCreateContext(display, visual.get(), nullptr, True);
    if (!session.context)
        return fail("cannot create an OpenGL context for window 0x%lx", session.window);
    if (!glXMakeCurrent(display, session.window, session.context))
        return fail("cannot make the OpenGL context current for window 0x%lx", session.window);
    session.current = true;

    XWindowAttributes attributes{};
    if (!readAttributes(display, session.window, attributes))
        return 0;  // gone already
    session.kaleidoscope = std::make_unique<Kaleidoscope>(attributes.width, attributes.height);
    X11FrontEnd frontEnd{session, observer, attributes.width, attributes.height};
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    while (stopSignal == 0 && !frontEnd.observerDone) {
        EventOutcome outcome;
        handleEvents(session, deleteWindow, outcome);
        if (outcome.end)
            break;
        if (recordedError.happened) {
            // Drawing into a window that has just been destroyed fails before the news of
            // its end arrives: that is the end of the run, not an error of it.
            if (!readAttributes(display, session.window, attributes))
                break;
            char text[256];
            XGetErrorText(display, recordedError.event.error_code, text, sizeof text);
            return fail("X error: %s (resource 0x%lx)", text, recordedError.event.resourceid);
        }
        if (outcome.width > 0 && outcome.height > 0 &&
            (outcome.width != frontEnd.width || outcome.height != frontEnd.height)) {
            frontEnd.width = outcome.width;
            frontEnd.height = outcome.height;
            session.kaleidoscope->setViewport(frontEnd.width, frontEnd.height);
        }
        drawPacedFrame(frontEnd, options.mirrors);
    }
    return 0;
}
