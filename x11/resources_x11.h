// The display mode's X resources ("prismora.delay: 20000"), read as X programs read theirs.
#pragma once

#include <X11/Xlib.h>

#include "x11/display_mode_options.h"

// Applies the resources of the settings the command line did not set, from the server's
// RESOURCE_MANAGER property (else ~/.Xdefaults), with the file $XENVIRONMENT names (else
// ~/.Xdefaults-HOSTNAME) over it. A value that is wrong is reported on standard error and
// leaves its setting as it was.
void applyXResources(Display* display, DisplayModeOptions& options, unsigned setOnCommandLine);
