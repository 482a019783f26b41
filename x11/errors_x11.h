// X errors, which arrive asynchronously: the first since the last clear is kept and looked at
// between frames, and described with its text and the request that caused it. The file also
// holds the program's XGetGeometry, which gives the GL driver a size it can use for a window
// just destroyed.
#pragma once

#include <X11/Xlib.h>

#include <string>

struct RecordedError {
    bool happened = false;
    XErrorEvent event{};
};

// Installs the handler that records errors (a handler may make no X calls of its own).
void recordXErrors();
const RecordedError& recordedXError();
void clearXError();

// True when the window exists: its attributes can be read. An error of this question is not
// recorded; one recorded before it stays.
bool readAttributes(Display* display, Window window, XWindowAttributes& attributes);

// "BadPixmap (invalid Pixmap parameter), request 54 (X_FreePixmap), resource 0x1234"; an
// extension's request by its name too: "request 130.3 (MIT-SHM X_ShmPutImage)".
std::string describeXError(Display* display, const XErrorEvent& event);
