// Recording and describing X errors.
#include "x11/errors_x11.h"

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
    // Brings in the errors of earlier requests first, so that they are cleared and not taken for
    // this window's.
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
