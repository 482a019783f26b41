// The show in a browser page: a WebGL 1 context on the page's canvas, the renderer in it,
// and the frames on the browser's animation callback.
#pragma once

#include "web/page_options.h"

// Starts the show on the canvas "#show" and returns; the browser then calls it back every
// frame. Reports to the page what came of it (see page.js): "running" or "still" with the
// first frame drawn (a still the page asked for under reduced motion with the detail
// "reduced-motion"), "no-webgl" without a WebGL context, "failed" with a reason, "lost" when
// the browser takes the context away, and "running" or "still" again once it is back.
// prismoraPlay (exported to the page) lets a still go: the show starts moving.
void startShow(const PageOptions& options);
