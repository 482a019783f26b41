// Recording and describing X errors, and the XGetGeometry that the GL driver calls too.
#include "x11/errors_x11.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

// Keeps the first X error since the last clear in one shared slot, recorded. Xlib runs recordError
// while it reads replies and events, so recordXErrors has to come before the requests to be
// watched. readAttributes borrows the same slot to probe one window, and an error held from before
// is lost to its clearing.
RecordedError recorded;

int recordError(Display*, XErrorEvent* event)
{
    if (!recorded.happened) {
        recorded.happened = true;
        recorded.event = *event;
    }
    return 0;
}

}  // namespace

void recordXErrors() { XSetErrorHandler(recordError); }

const RecordedError& recordedXError() { return recorded; }

void clearXError() { recorded = RecordedError{}; }

bool readAttributes(Display* display, Window window, XWindowAttributes& attributes)
{
    XSync(display, False);
    const RecordedError before = recorded;
    recorded = RecordedError{};
    const Status status = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    const bool exists = status != 0 && !recorded.happened;
    // The question's own error is none of the run's; one recorded before stays the first.
    recorded = before;
    return exists;
}

namespace {

// The extension whose requests have this major opcode, as the server names it; empty when
// none has.
std::string extensionOf(Display* display, int major)
{
    int count = 0;
    char** names = XListExtensions(display, &count);
    std::string found;
    for (int i = 0; names && i < count && found.empty(); ++i) {
        int opcode = 0;
        int firstEvent = 0;
        int firstError = 0;
        if (XQueryExtension(display, names[i], &opcode, &firstEvent, &firstError) &&
            opcode == major)
            found = names[i];
    }
    if (names)
        XFreeExtensionList(names);
    return found;
}

// "X_FreePixmap", "MIT-SHM X_ShmPutImage", "MIT-SHM" (a request Xlib's error database does
// not name), or empty. The database names core requests by number and an extension's as
// "NAME.MINOR".
std::string requestName(Display* display, const XErrorEvent& event)
{
    char key[96];
    char name[128] = "";
    std::string extension;
    if (event.request_code < 128) {
        std::snprintf(key, sizeof key, "%u", event.request_code);
    } else {
        extension = extensionOf(display, event.request_code);
        if (extension.empty())
            return "";
        std::snprintf(key, sizeof key, "%s.%u", extension.c_str(), event.minor_code);
    }
    XGetErrorDatabaseText(display, "XRequest", key, "", name, sizeof name);
    if (extension.empty() || name[0] == '\0')
        return extension.empty() ? name : extension;
    return extension + " " + name;
}

}  // namespace

std::string describeXError(Display* display, const XErrorEvent& event)
{
    char text[256] = "";
    XGetErrorText(display, event.error_code, text, sizeof text);
    char request[16];
    if (event.request_code < 128)
        std::snprintf(request, sizeof request, "%u", event.request_code);
    else
        std::snprintf(request, sizeof request, "%u.%u", event.request_code, event.minor_code);
    const std::string name = requestName(display, event);
    char described[512];
    std::snprintf(described, sizeof described, "%s, request %s%s%s%s, resource 0x%lx", text,
                  request, name.empty() ? "" : " (", name.c_str(), name.empty() ? "" : ")",
                  event.resourceid);
    return described;
}

namespace {

using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                               unsigned*, unsigned*);

// What the last XGetGeometry that succeeded said, and of which drawable.
struct Geometry {
    Display* display = nullptr;
    Drawable drawable = 0;
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
};

Geometry lastGeometry;

}  // namespace

// HACK: Mesa's software GLX (swrast and llvmpipe; Debian 12 has 22.3) asks for the window's
// size with XGetGeometry at the first drawing after each swap, and takes the size it finds
// in its variables whether the request failed or not. A window destroyed just before leaves
// them as they were on the stack (11 x 0 seen): the driver makes its buffers that size, its
// rasterizer writes past them, and glibc aborts on the corrupted heap later, in
// glXDestroyContext (a 0 x 0 size too has it write past a buffer of no bytes). This
// definition stands in for Xlib's, for the driver too (the program exports it): a failed
// request hands back what the last one that succeeded said of the same drawable, so the
// frame under way draws into the buffers it has; of another drawable, zeros. The request's
// error still reaches the handler, and the frame loop ends the run on it.
Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                    unsigned* width, unsigned* height, unsigned* border, unsigned* depth)
{
    static const auto xlibs = reinterpret_cast<GetGeometry>(dlsym(RTLD_NEXT, "XGetGeometry"));
    if (xlibs && xlibs(display, drawable, root, x, y, width, height, border, depth) != 0) {
        lastGeometry = {display, drawable, *root, *x, *y, *width, *height, *border, *depth};
        return 1;
    }
    Geometry kept;
    if (lastGeometry.display == display && lastGeometry.drawable == drawable)
        kept = lastGeometry;
    *root = kept.root;
    *x = kept.x;
    *y = kept.y;
    *width = kept.width;
    *height = kept.height;
    *border = kept.border;
    *depth = kept.depth;
    return 0;
}
