// The show in a browser page: a WebGL 1 context on the page's canvas, the renderer in it,
// and the frames on the browser's animation callback.
#pragma once

#include "web/page_options.h"

// Starts the show on the canvas "#show" and returns; the browser then calls it back every
// frame. Reports to the page what came of it (see page.js): "running" or "still" with the
// first frame drawn, "no-webgl" without a WebGL context, "failed" with a reason.
void startShow(const PageOptions& options);
