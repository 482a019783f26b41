// The run's windows: the server's visuals described for the choice, the program's own
// window, the given window and the child drawn in over it, their colormaps.
#include "x11/windows_x11.h"

#include <X11/Xutil.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "x11/errors_x11.h"

namespace {

constexpr int defaultWidth = 960;
constexpr int defaultHeight = 540;

struct XFreeDeleter {
    void operator()(XVisualInfo* info) const { XFree(info); }
};

// The visuals of one screen, with what GLX says of each, index for index.
struct ScreenVisuals {
    std::unique_ptr<XVisualInfo, XFreeDeleter> infos;
    std::vector<VisualTraits> traits;
};

VisualTraits traitsOf(Display* display, XVisualInfo& info)
{
    const auto config = [&](int attribute) {
        int value = 0;
        return glXGetConfig(display, &info, attribute, &value) == 0 ? value : 0;
    };
    VisualTraits traits;
    traits.id = static_cast<std::uint32_t>(info.visualid);
    traits.visualClass = static_cast<VisualClass>(info.c_class);
    traits.depth = info.depth;
    // Only what tells a visual that holds the picture from one that does not, for all; the
    // rest, which ranks those that do, for those alone.
    traits.gl = config(GLX_USE_GL) != 0;
    traits.rgba = traits.gl && config(GLX_RGBA) != 0;
    traits.doubleBuffer = traits.rgba && config(GLX_DOUBLEBUFFER) != 0;
    traits.level = traits.doubleBuffer ? config(GLX_LEVEL) : 0;
    if (!holdsPicture(traits))
        return traits;
    traits.depthBits = config(GLX_DEPTH_SIZE);
    traits.stencilBits = config(GLX_STENCIL_SIZE);
    traits.accumBits = config(GLX_ACCUM_RED_SIZE) + config(GLX_ACCUM_GREEN_SIZE) +
                       config(GLX_ACCUM_BLUE_SIZE) + config(GLX_ACCUM_ALPHA_SIZE);
    traits.samples = config(GLX_SAMPLES);
    return traits;
}

ScreenVisuals describedVisuals(Display* display, long mask, XVisualInfo& wanted)
{
    int count = 0;
    ScreenVisuals visuals;
    visuals.infos.reset(XGetVisualInfo(display, mask, &wanted, &count));
    for (int i = 0; visuals.infos && i < count; ++i)
        visuals.traits.push_back(traitsOf(display, visuals.infos.get()[i]));
    return visuals;
}

ScreenVisuals screenVisuals(Display* display, int screen)
{
    XVisualInfo wanted{};
    wanted.screen = screen;
    return describedVisuals(display, VisualScreenMask, wanted);
}

ScreenVisuals oneVisual(Display* display, VisualID id)
{
    XVisualInfo wanted{};
    wanted.visualid = id;
    return describedVisuals(display, VisualIDMask, wanted);
}

const char* className(VisualClass visualClass)
{
    static const char* const names[] = {"StaticGray",  "GrayScale", "StaticColor",
                                        "PseudoColor", "TrueColor", "DirectColor"};
    const auto index = static_cast<std::size_t>(visualClass);
    return index < 6 ? names[index] : "unknown";
}

// What -visual asked for, as it may be written.
std::string requestText(const VisualRequest& request)
{
    switch (request.kind) {
    case VisualKind::Best:
        return "best";
    case VisualKind::Default:
        return "default";
    case VisualKind::Class:
        return className(request.visualClass);
    case VisualKind::Id: {
        char id[16];
        std::snprintf(id, sizeof id, "0x%x", request.id);
        return id;
    }
    }
    return "";
}

// The chosen visual for a window of the program's, of the request or, when no visual it
// names holds the picture, after a warning the best one (request then says Best); -1 when
// none holds the picture.
int chooseOrSay(const DisplayModeOptions& options, Session& session, ScreenVisuals& visuals,
                VisualRequest& request)
{
    Visual* defaultVisual = DefaultVisual(session.display, session.screen);
    const auto choose = [&](const VisualRequest& wanted) {
        return chooseVisual(visuals.traits, wanted,
                            static_cast<std::uint32_t>(XVisualIDFromVisual(defaultVisual)),
                            DefaultDepth(session.display, session.screen));
    };
    request = options.visual;
    int chosen = choose(request);
    if (chosen < 0 && request.kind != VisualKind::Best) {
        warn("visual %s: no such visual holds the picture (OpenGL with RGBA and a double "
             "buffer) on display \"%s\"; the best one is used",
             requestText(request).c_str(), displayName(options));
        request = VisualRequest{};
        chosen = choose(request);
    }
    return chosen;
}

int lowestBit(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A DirectColor visual looks its pixels up in the colormap: one that maps every channel
// value straight to its intensity makes it show what a TrueColor visual shows.
void storeLinearRamps(Display* display, Colormap colormap, const XVisualInfo& info)
{
    const unsigned long masks[3] = {info.red_mask, info.green_mask, info.blue_mask};
    const char flags[3] = {DoRed, DoGreen, DoBlue};
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = lowestBit(masks[channel]);
        const unsigned long levels = (masks[channel] >> shift) + 1;
        for (unsigned long level = 0; level < levels; ++level) {
            XColor color{};
            color.pixel = level << shift;
            const auto intensity = static_cast<unsigned short>(level * 65535 / (levels - 1));
            color.red = color.green = color.blue = intensity;
            color.flags = flags[channel];
            XStoreColor(display, colormap, &color);
        }
    }
}

Colormap makeColormap(const DisplayModeOptions& options, Session& session, Window root)
{
    const bool direct = session.visualInfo.c_class == DirectColor;
    session.colormap = XCreateColormap(session.display, root, session.visualInfo.visual,
                                       direct ? AllocAll : AllocNone);
    if (direct)
        storeLinearRamps(session.display, session.colormap, session.visualInfo);
    if (options.installColormap)
        XInstallColormap(session.display, session.colormap);
    return session.colormap;
}

void take(Session& session, ScreenVisuals& visuals, int index)
{
    const auto i = static_cast<std::size_t>(index);
    session.visualInfo = visuals.infos.get()[i];
    session.visual = visuals.traits[i];
}

void nameOwnWindow(const DisplayModeOptions& options, Session& session, int x, int y, int width,
                   int height)
{
    Display* display = session.display;
    XStoreName(display, session.window, "Prismora");
    XClassHint classHint{};
    char resourceName[] = "prismora";
    char resourceClass[] = "Prismora";
    classHint.res_name = resourceName;
    classHint.res_class = resourceClass;
    XSetClassHint(display, session.window, &classHint);
    XSizeHints hints{};
    if (options.geometry.hasSize)
        hints.flags |= USSize;
    if (options.geometry.hasPosition)
        hints.flags |= USPosition;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, session.window, &hints);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, session.window, &deleteWindow, 1);
}

// -window: a window of the program's own, with the visual -visual asks for.
bool createOwnWindow(const DisplayModeOptions& options, Session& session)
{
    Display* display = session.display;
    session.screen = DefaultScreen(display);
    ScreenVisuals visuals = screenVisuals(display, session.screen);
    VisualRequest request;
    const int chosen = chooseOrSay(options, session, visuals, request);
    if (chosen < 0) {
        fail("display \"%s\" has no OpenGL visual with RGBA and a double buffer",
             displayName(options));
        return false;
    }
    take(session, visuals, chosen);
    const Window root = RootWindow(display, session.screen);
    const WindowGeometry& g = options.geometry;
    const int width = g.hasSize ? g.width : defaultWidth;
    const int height = g.hasSize ? g.height : defaultHeight;
    int x = g.x;
    int y = g.y;
    if (g.xFromRight)
        x = DisplayWidth(display, session.screen) - width - g.x;
    if (g.yFromBottom)
        y = DisplayHeight(display, session.screen) - height - g.y;

    XSetWindowAttributes attributes{};
    attributes.colormap = makeColormap(options, session, root);
    attributes.background_pixel = 0;  // black in a TrueColor visual and in the ramps
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask | KeyPressMask | VisibilityChangeMask;
    session.window = XCreateWindow(
        display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
        session.visualInfo.depth, InputOutput, session.visualInfo.visual,
        CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    session.drawable = session.window;
    session.ownWindow = true;
    nameOwnWindow(options, session, x, y, width, height);
    XMapWindow(display, session.window);
    return true;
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

// A child of the chosen visual over the whole given window. Over the root window it is a
// top-level window, kept below every other and out of the window manager's hands. It takes
// no input, so input reaches the given window as before.
void createChild(const DisplayModeOptions& options, Session& session, bool overRoot, int width,
                 int height)
{
    Display* display = session.display;
    XSetWindowAttributes attributes{};
    attributes.colormap = makeColormap(options, session, RootWindow(display, session.screen));
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.override_redirect = overRoot ? True : False;
    attributes.event_mask = StructureNotifyMask | VisibilityChangeMask;
    session.drawable = XCreateWindow(
        display, session.window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
        0, session.visualInfo.depth, InputOutput, session.visualInfo.visual,
        CWColormap | CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWEventMask, &attributes);
    session.ownDrawable = true;
    if (overRoot)
        XLowerWindow(display, session.drawable);
    XMapWindow(display, session.drawable);
}

// The given window drawn in as it is.
void drawDirectly(Session& session, ScreenVisuals& own, const XWindowAttributes& attributes)
{
    take(session, own, 0);
    session.drawable = session.window;
    session.startsViewable = attributes.map_state == IsViewable;
    XSelectInput(session.display, session.window, StructureNotifyMask | VisibilityChangeMask);
}

// -root and -window-id: the given window, drawn in directly when its visual serves, else
// with a child over it. Its size changes, mapping and end are followed, never its input:
// the daemon owns input and locking.
bool useExistingWindow(const DisplayModeOptions& options, Session& session)
{
    Display* display = session.display;
    session.window = existingWindow(options, display);
    if (!session.window)
        return false;
    XWindowAttributes attributes{};
    if (!readAttributes(display, session.window, attributes)) {
        fail("there is no window 0x%lx on display \"%s\"", session.window, displayName(options));
        return false;
    }
    if (attributes.c_class == InputOnly) {
        fail("window 0x%lx is an InputOnly window, which takes input but shows nothing: "
             "nothing can be drawn in it",
             session.window);
        return false;
    }
    session.screen = XScreenNumberOfScreen(attributes.screen);
    ScreenVisuals own = oneVisual(display, XVisualIDFromVisual(attributes.visual));
    if (own.traits.empty()) {
        fail("window 0x%lx has a visual that display \"%s\" does not list", session.window,
             displayName(options));
        return false;
    }
    // The window's own visual serves unless -visual names another: the server's visuals
    // (hundreds, asked of GLX one attribute at a time) are looked through only when not.
    if (options.visual.kind == VisualKind::Best && holdsPicture(own.traits[0])) {
        drawDirectly(session, own, attributes);
        return true;
    }
    ScreenVisuals visuals = screenVisuals(display, session.screen);
    VisualRequest request;
    const int chosen = chooseOrSay(options, session, visuals, request);
    if (chosen < 0) {
        fail("window 0x%lx has no OpenGL visual with RGBA and a double buffer, and display "
             "\"%s\" has none to draw over it with",
             session.window, displayName(options));
        return false;
    }
    const auto index = static_cast<std::size_t>(chosen);
    if (placeDrawing(own.traits[0], &visuals.traits[index], request) == Placement::Direct) {
        drawDirectly(session, own, attributes);
        return true;
    }
    take(session, visuals, chosen);
    XSelectInput(display, session.window, StructureNotifyMask);
    const bool overRoot = session.window == RootWindow(display, session.screen);
    createChild(options, session, overRoot, attributes.width, attributes.height);
    return true;
}

}  // namespace

Session::~Session()
{
    if (!display)
        return;
    kaleidoscope.reset();  // while the context is still current
    if (current)
        glXMakeCurrent(display, None, nullptr);
    if (context)
        glXDestroyContext(display, context);
    if (ownDrawable)
        XDestroyWindow(display, drawable);
    if (ownWindow)
        XDestroyWindow(display, window);
    if (colormap)
        XFreeColormap(display, colormap);
    XCloseDisplay(display);
}

const char* displayName(const DisplayModeOptions& options)
{
    return XDisplayName(options.display.empty() ? nullptr : options.display.c_str());
}

namespace {

void say(const char* format, va_list arguments)
{
    std::fputs("prismora: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
}

}  // namespace

int fail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    say(format, arguments);
    va_end(arguments);
    return 1;
}

void warn(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    say(format, arguments);
    va_end(arguments);
}

bool prepareWindows(const DisplayModeOptions& options, Session& session)
{
    if (options.target == DrawTarget::OwnWindow)
        return createOwnWindow(options, session);
    return useExistingWindow(options, session);
}

void followSize(Session& session, int width, int height)
{
    if (session.ownDrawable)
        XResizeWindow(session.display, session.drawable, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
}
