// Recording and describing X errors.
#include "x11/errors_x11.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

RecordedError recorded;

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
    clearXError();
    const Status status = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    const bool exists = status != 0 && !recorded.happened;
    clearXError();
    return exists;
}

std::string describeXError(Display* display, const XErrorEvent& event)
{
    char text[256] = "";
    XGetErrorText(display, event.error_code, text, sizeof text);
    // Core requests have names in Xlib's error database; an extension's are numbers only.
    char number[16];
    std::snprintf(number, sizeof number, "%u", event.request_code);
    char request[128] = "";
    XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
    char described[512];
    if (request[0] != '\0')
        std::snprintf(described, sizeof described, "%s, request %u (%s), resource 0x%lx", text,
                      event.request_code, request, event.resourceid);
    else
        std::snprintf(described, sizeof described, "%s, request %u.%u, resource 0x%lx", text,
                      event.request_code, event.minor_code, event.resourceid);
    return described;
}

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
