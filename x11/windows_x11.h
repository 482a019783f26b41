// The windows of a run: the one it follows (the daemon's, the root, a given one or its own)
// and the one it draws in (that window, or a child of a better visual over it), with the
// visual, colormap and GL context, all released in reverse by the Session's destructor.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <memory>

#include "render/kaleidoscope.h"
#include "x11/display_mode_options.h"
#include "x11/visual_choice.h"

struct Session {
    Display* display = nullptr;
    int screen = 0;
    Window window = 0;            // followed: its size, mapping and end are the run's
    Window drawable = 0;          // drawn in: window itself, or a child of it
    bool ownWindow = false;       // window is the program's own
    bool ownDrawable = false;     // drawable is a child the program made
    bool startsViewable = false;  // drawable is viewable already (an existing window)
    XVisualInfo visualInfo{};     // drawable's visual
    VisualTraits visual;          // and what GLX says of it
    Colormap colormap = 0;        // made for a window of the program's
    GLXContext context = nullptr;
    bool current = false;
    std::unique_ptr<Kaleidoscope> kaleidoscope;

    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();
};

// "display ":0"", for messages.
const char* displayName(const DisplayModeOptions& options);

// Prints "prismora: " and the message to standard error; returns 1, the failed run's status.
__attribute__((format(printf, 1, 2))) int fail(const char* format, ...);
// The same for a warning: the run goes on.
__attribute__((format(printf, 1, 2))) void warn(const char* format, ...);

// Makes the program's own window (-window), or finds the given one (-root, -window-id) and,
// where it needs one, a child to draw in; sets window, drawable and the visual. A visual that
// -visual names but that cannot be had is warned of, and the best one is taken in its place.
// False after a message.
bool prepareWindows(const DisplayModeOptions& options, Session& session);

// A child that covers the followed window follows its size.
void followSize(Session& session, int width, int height);
