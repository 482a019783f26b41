// The run of prismora-wayland: the connection, the screens of the mode, and the event loop
// that waits on the compositor's connection, the stop signals and the next frame.
#pragma once

#include "wayland/wayland_options.h"

// The status to end with: 0 on input that ends the run, the compositor's close of the window
// or a stop signal; 1, after a message on standard error, when the compositor cannot be
// used or goes away.
int runWayland(const WaylandOptions& options);
